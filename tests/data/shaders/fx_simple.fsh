// The simple effect reduced to what the tests check: the source, grey when "grayscaleState" is 1.
uniform sampler2D texture;
uniform int grayscaleState;
varying vec2 v_texCoord;
void main()
{
    vec4 c = texture2D(texture, v_texCoord);
    if (grayscaleState == 1) {
        float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c = vec4(grey, grey, grey, c.a);
    }
    gl_FragColor = c;
}
