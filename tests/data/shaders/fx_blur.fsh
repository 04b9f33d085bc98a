// One direction of a separable blur: "passesCount" weights, centre first, taken on both sides
// at steps of one pixel times the direction's offset.
uniform sampler2D texture;
uniform vec2 pixelSize;
uniform float weights[64];
uniform int passesCount;
uniform int horizontal;
uniform vec2 horizontalOffset;
uniform vec2 verticalOffset;
varying vec2 v_texCoord;
void main()
{
    vec2 step = horizontal == 1 ? vec2(pixelSize.x * horizontalOffset.x, 0.0)
                                : vec2(0.0, pixelSize.y * verticalOffset.y);
    vec4 sum = texture2D(texture, v_texCoord) * weights[0];
    for (int i = 1; i < 64; ++i) {
        if (i >= passesCount) break;
        sum += (texture2D(texture, v_texCoord + step * float(i)) + texture2D(texture, v_texCoord - step * float(i))) * weights[i];
    }
    gl_FragColor = sum;
}
