// Diffuse light from the light arrays of the 3D model node: directional lights (type 1) wrap
// around (0.5 + 0.5 n.l), so faces at right angles to them still get half; point lights fall off
// to nothing at their range.
uniform int lightCount;
uniform float lightType[7];
uniform vec3 lightPosition[7];
uniform vec3 lightColor[7];
uniform float lightIntensity[7];
uniform vec3 lightDirection[7];
uniform float lightInvertedRange[7];
varying vec3 v_position;
varying vec3 v_normal;
void main()
{
    vec3 n = normalize(v_normal);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) {
            if (lightType[i] == 1.0) {
                sum += lightColor[i] * lightIntensity[i] * (0.5 + 0.5 * dot(n, -lightDirection[i]));
            } else {
                vec3 toLight = lightPosition[i] - v_position;
                float fade = clamp(1.0 - length(toLight) * lightInvertedRange[i], 0.0, 1.0);
                sum += lightColor[i] * lightIntensity[i] * max(dot(n, normalize(toLight)), 0.0) * fade;
            }
        }
    }
    gl_FragColor = vec4(sum, 1.0);
}
