// The material program's vertex stage. Feature defines: JX_FEATURE_TEXTURE (texture coordinates
// times "textureScale" plus "textureOffset"; with JX_FEATURE_UV1_SCALE the second coordinate set
// scales them per vertex first), JX_FEATURE_SKIN (up to four bones from the matrix palette). The
// world position and normal go on for lighting, shadows and fog.
attribute vec4 a_position;
attribute vec3 a_normal;
#ifdef JX_FEATURE_TEXTURE
attribute vec2 a_texCoord;
#ifdef JX_FEATURE_UV1_SCALE
attribute vec2 a_texCoord1;
#endif
uniform vec2 textureScale;
uniform vec2 textureOffset;
varying vec2 v_texCoord;
#endif
#ifdef JX_FEATURE_SKIN
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform vec4 u_matrixPalette[180];
#endif

varying vec3 v_worldPosition;
varying vec3 v_normal;

#ifdef JX_FEATURE_SKIN
// Row r of bone b's matrix (world x inverse bind pose), as three rows of the palette.
vec4 skinned(vec4 p, float weight, float bone)
{
    int i = int(bone) * 3;
    return weight * vec4(dot(u_matrixPalette[i], p), dot(u_matrixPalette[i + 1], p), dot(u_matrixPalette[i + 2], p), 1.0);
}

vec3 skinnedNormal(vec3 n, float weight, float bone)
{
    int i = int(bone) * 3;
    return weight * vec3(dot(u_matrixPalette[i].xyz, n), dot(u_matrixPalette[i + 1].xyz, n), dot(u_matrixPalette[i + 2].xyz, n));
}
#endif

void main()
{
    vec4 position = a_position;
    vec3 normal = a_normal;
#ifdef JX_FEATURE_SKIN
    position = skinned(a_position, a_blendWeight.x, a_blendIndex.x) + skinned(a_position, a_blendWeight.y, a_blendIndex.y)
        + skinned(a_position, a_blendWeight.z, a_blendIndex.z) + skinned(a_position, a_blendWeight.w, a_blendIndex.w);
    position.w = 1.0;
    normal = skinnedNormal(a_normal, a_blendWeight.x, a_blendIndex.x) + skinnedNormal(a_normal, a_blendWeight.y, a_blendIndex.y)
        + skinnedNormal(a_normal, a_blendWeight.z, a_blendIndex.z) + skinnedNormal(a_normal, a_blendWeight.w, a_blendIndex.w);
#endif
    // The model-view of a mesh is its node's world matrix; the projection holds the camera.
    vec4 world = CC_MVMatrix * position;
    v_worldPosition = world.xyz;
    v_normal = CC_NormalMatrix * normal;
#ifdef JX_FEATURE_TEXTURE
    vec2 uv = a_texCoord;
#ifdef JX_FEATURE_UV1_SCALE
    uv *= a_texCoord1;
#endif
    v_texCoord = uv * textureScale + textureOffset;
#endif
    gl_Position = CC_PMatrix * world;
}
