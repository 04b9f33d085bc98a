// The ground's colour ("diffuseColor", times the texture when "hasTexture" is 1) lit by the ambient
// colour and the node's lights, darkened where the shadow map says the sun is hidden, fogged when
// "fogEnabled" is 1, and faded to the background colour towards the far edge of the visible
// rectangle (the perspective rays that miss the plane end 50000 points out).
uniform vec4 diffuseColor;
uniform int hasTexture;
uniform vec4 borderCorners;

uniform vec3 lightAmbientColor;
uniform int lightCount;
uniform float lightType[7];
uniform vec3 lightPosition[7];
uniform vec3 lightColor[7];
uniform float lightIntensity[7];
uniform vec3 lightDirection[7];
uniform float lightCutOffAngle[7];
uniform float lightInvertedRange[7];

uniform mat4 worldToLightViewportTexCoord;
uniform float shadowFarPlane;
uniform float shadowIntensity;
#ifdef JX_PCF_SHADOWS
uniform sampler2DShadow shadowMapTexture;
#else
uniform sampler2D shadowMapTexture;
#endif

uniform int fogEnabled;
uniform float fogStartDistance;
uniform float fogEndDistance;
uniform vec4 fogColor;
uniform vec3 eyePosition;

varying vec3 v_worldPosition;
varying vec3 v_normal;
varying vec2 v_texCoord;

const float kShadowBias = 0.002;
const float kMissDistance = 50000.0;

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

vec3 lighting(vec3 n, vec3 world, float sun)
{
    vec3 sum = lightAmbientColor;
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) {
            float amount;
            if (lightType[i] == 1.0) {
                amount = max(dot(n, -lightDirection[i]), 0.0) * sun;
            } else {
                vec3 toLight = lightPosition[i] - world;
                float fade = clamp(1.0 - length(toLight) * lightInvertedRange[i], 0.0, 1.0);
                amount = max(dot(n, normalize(toLight)), 0.0) * fade;
                if (lightType[i] == 2.0 && dot(normalize(-toLight), lightDirection[i]) < cos(radians(lightCutOffAngle[i]))) {
                    amount = 0.0;
                }
            }
            sum += lightColor[i] * lightIntensity[i] * amount;
        }
    }
    return sum;
}

void main()
{
    vec4 color = diffuseColor;
    if (hasTexture == 1) color *= texture2D(CC_Texture0, v_texCoord);
    float eyeDistance = length(v_worldPosition - eyePosition);
    vec3 n = normalize(v_normal);
    vec3 rgb = color.rgb * lighting(n, v_worldPosition, sunVisibility(v_worldPosition, eyeDistance));
    if (fogEnabled == 1 && fogEndDistance > fogStartDistance) {
        float fog = clamp((eyeDistance - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0, 1.0);
        rgb = mix(rgb, fogColor.rgb, fog);
    }
    // Only a visible rectangle reaching the far rays has a horizon to fade into.
    float extent = max(borderCorners.y - borderCorners.x, borderCorners.w - borderCorners.z) * 50.0;
    if (extent >= kMissDistance) rgb = mix(rgb, fogColor.rgb, smoothstep(0.5 * kMissDistance, kMissDistance, eyeDistance));
    gl_FragColor = vec4(rgb, 1.0);
}
