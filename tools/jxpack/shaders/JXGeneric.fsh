// The material program's fragment stage: "diffuseColor" (times the texture with
// JX_FEATURE_TEXTURE) plus "incandescence"; with JX_FEATURE_SHADING lit by the ambient colour and
// the node's lights (diffuse and "specularIntensity" / "specularHardness" highlights), the
// directional lights hidden where the shadow map says so with JX_FEATURE_SHADOWS (a comparing
// sampler when JX_PCF_SHADOWS is defined, a plain depth comparison otherwise); alpha kept with
// JX_FEATURE_OPACITY (colour multiplied by it when "multiplyAlpha" is 1 under
// JX_FEATURE_OPACITY_MULTIPLIED), fragments below "alphaTestThreshold" dropped with
// JX_FEATURE_ALPHA_TEST, and fog towards the background colour with JX_FEATURE_FOG.
uniform vec4 diffuseColor;
uniform float incandescence;
uniform float specularIntensity;
uniform float specularHardness;
#ifdef JX_FEATURE_TEXTURE
varying vec2 v_texCoord;
#endif
#ifdef JX_FEATURE_OPACITY_MULTIPLIED
uniform int multiplyAlpha;
#endif
#ifdef JX_FEATURE_ALPHA_TEST
uniform float alphaTestThreshold;
#endif

uniform vec3 eyePosition;
#ifdef JX_FEATURE_SHADING
uniform vec3 lightAmbientColor;
uniform int lightCount;
uniform float lightType[7];
uniform vec3 lightPosition[7];
uniform vec3 lightColor[7];
uniform float lightIntensity[7];
uniform vec3 lightDirection[7];
uniform float lightCutOffAngle[7];
uniform float lightInvertedRange[7];
#endif
#ifdef JX_FEATURE_SHADOWS
uniform mat4 worldToLightViewportTexCoord;
uniform float shadowFarPlane;
uniform float shadowIntensity;
#ifdef JX_PCF_SHADOWS
uniform sampler2DShadow shadowMapTexture;
#else
uniform sampler2D shadowMapTexture;
#endif
#endif
#ifdef JX_FEATURE_FOG
uniform float fogStartDistance;
uniform float fogEndDistance;
uniform vec4 fogColor;
#endif

varying vec3 v_worldPosition;
varying vec3 v_normal;

#ifdef JX_FEATURE_SHADOWS
const float kShadowBias = 0.002;

// 1 where the sun reaches the point, down to 1 - shadowIntensity in full shadow.
float sunVisibility(vec3 world, float eyeDistance)
{
    if (eyeDistance > shadowFarPlane) return 1.0;
    vec4 mapped = worldToLightViewportTexCoord * vec4(world, 1.0);
    vec3 p = mapped.xyz / mapped.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef JX_PCF_SHADOWS
    float lit = shadow2D(shadowMapTexture, vec3(p.xy, p.z - kShadowBias)).r;
#else
    float lit = p.z - kShadowBias <= texture2D(shadowMapTexture, p.xy).r ? 1.0 : 0.0;
#endif
    return 1.0 - clamp(shadowIntensity, 0.0, 1.0) * (1.0 - lit);
}
#endif

#ifdef JX_FEATURE_SHADING
// Diffuse light (rgb) and specular highlight (a) of the node's lights at the point.
vec4 lighting(vec3 n, vec3 world, vec3 toEye, float sun)
{
    vec3 diffuse = lightAmbientColor;
    float specular = 0.0;
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) {
            vec3 toLight;
            float amount = 1.0;
            if (lightType[i] == 1.0) {
                toLight = -lightDirection[i];
                amount = sun;
            } else {
                vec3 offset = lightPosition[i] - world;
                toLight = normalize(offset);
                amount = clamp(1.0 - length(offset) * lightInvertedRange[i], 0.0, 1.0);
                if (lightType[i] == 2.0 && dot(-toLight, lightDirection[i]) < cos(radians(lightCutOffAngle[i]))) amount = 0.0;
            }
            float facing = max(dot(n, toLight), 0.0);
            diffuse += lightColor[i] * lightIntensity[i] * facing * amount;
            if (facing > 0.0 && specularHardness > 0.0) {
                specular += specularIntensity * pow(max(dot(n, normalize(toLight + toEye)), 0.0), specularHardness) * amount;
            }
        }
    }
    return vec4(diffuse, specular);
}
#endif

void main()
{
    vec4 color = diffuseColor;
#ifdef JX_FEATURE_TEXTURE
    color *= texture2D(CC_Texture0, v_texCoord);
#endif
#ifdef JX_FEATURE_ALPHA_TEST
    if (color.a < alphaTestThreshold) discard;
#endif
    float eyeDistance = length(v_worldPosition - eyePosition);
    vec3 rgb = color.rgb;
#ifdef JX_FEATURE_SHADING
    float sun = 1.0;
#ifdef JX_FEATURE_SHADOWS
    sun = sunVisibility(v_worldPosition, eyeDistance);
#endif
    vec4 light = lighting(normalize(v_normal), v_worldPosition, normalize(eyePosition - v_worldPosition), sun);
    rgb = rgb * light.rgb + vec3(light.a);
#endif
    rgb += color.rgb * incandescence;
#ifdef JX_FEATURE_FOG
    if (fogEndDistance > fogStartDistance) {
        rgb = mix(rgb, fogColor.rgb, clamp((eyeDistance - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0, 1.0));
    }
#endif
#ifdef JX_FEATURE_OPACITY
    float alpha = color.a;
#ifdef JX_FEATURE_OPACITY_MULTIPLIED
    if (multiplyAlpha == 1) rgb *= alpha;
#endif
#else
    float alpha = 1.0;
#endif
    gl_FragColor = vec4(rgb, alpha);
}
