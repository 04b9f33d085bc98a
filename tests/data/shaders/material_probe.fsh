// Draws "diffuseColor" (times the texture when one is compiled in) and keeps every uniform a mesh
// component sets active, so that tests can read them back from the program.
uniform vec4 diffuseColor;
uniform float incandescence;
uniform float specularIntensity;
uniform float specularHardness;
uniform vec2 textureScale;
uniform vec2 textureOffset;
uniform int multiplyAlpha;
uniform float alphaTestThreshold;
varying vec2 v_texCoord;
void main()
{
    vec4 c = diffuseColor;
#ifdef JX_FEATURE_TEXTURE
    c *= texture2D(CC_Texture0, v_texCoord * textureScale + textureOffset);
#endif
    // None of these is ever this large.
    float probe = incandescence + specularIntensity + specularHardness + textureScale.x + textureOffset.x +
                  float(multiplyAlpha) + alphaTestThreshold;
    if (probe > 1.0e20) c = vec4(0.0);
    gl_FragColor = c;
}
