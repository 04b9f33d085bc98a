// The ground: the unit quad (x and z in -1..1) scaled by "size" (model units; the node's scale of
// 50 turns them into scene points), placed in the world by the node's transform and projected with
// the main camera's "viewProjectionMatrix". A ground whose size is 0 on both axes is endless: the
// quad then spans the rectangle of the plane the camera sees ("borderCorners": min x, max x,
// min z, max z in the ground's own units).
attribute vec4 a_position;
attribute vec3 a_normal;

uniform vec2 size;
uniform vec4 borderCorners;
uniform mat4 viewProjectionMatrix;
uniform vec2 textureScale;
uniform vec2 textureOffset;

varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec2 v_texCoord;

void main()
{
    vec2 local;
    if (size.x > 0.0 || size.y > 0.0) {
        local = a_position.xz * size;
    } else {
        local = mix(borderCorners.xz, borderCorners.yw, a_position.xz * 0.5 + 0.5);
    }
    vec4 world = CC_MVMatrix * vec4(local.x, 0.0, local.y, 1.0);
    v_worldPosition = world.xyz;
    v_normal = normalize(CC_NormalMatrix * a_normal);
    // One repeat of the texture per model unit at scale 1, anchored at the ground's centre.
    v_texCoord = local * textureScale + textureOffset;
    gl_Position = viewProjectionMatrix * world;
}
