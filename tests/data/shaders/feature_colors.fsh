// Shows the material features compiled in: red for the texture, green for shading, blue for fog;
// the UV1 scale feature gives grey. Declares the scene uniforms a material state may bind.
uniform vec4 fogColor;
uniform vec3 eyePosition;
uniform vec3 lightAmbientColor;
uniform float fogStartDistance;
uniform float fogEndDistance;
uniform float shadowFarPlane;
uniform float shadowIntensity;
uniform mat4 worldToLightViewportTexCoord;
uniform sampler2D shadowMapTexture;
void main()
{
    vec4 c = vec4(0.0, 0.0, 0.0, 1.0);
#ifdef JX_FEATURE_TEXTURE
    c.r = 1.0;
#endif
#ifdef JX_FEATURE_SHADING
    c.g = 1.0;
#endif
#ifdef JX_FEATURE_FOG
    c.b = 1.0;
#endif
#ifdef JX_FEATURE_UV1_SCALE
    c.rgb = vec3(0.5);
#endif
#ifdef JX_FEATURE_OPACITY
    // The scene's fog colour alone.
    c = fogColor;
#endif
    // Keeps every scene uniform active; none of them is ever this large.
    float probe = eyePosition.x + lightAmbientColor.x + fogStartDistance + fogEndDistance + shadowFarPlane +
                  shadowIntensity + worldToLightViewportTexCoord[0][0] + texture2D(shadowMapTexture, vec2(0.5)).r;
    if (probe > 1.0e20) c = vec4(0.0);
    gl_FragColor = c;
}
