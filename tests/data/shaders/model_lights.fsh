// Every light uniform of the 3D model node, all kept active: colour = the sum of the first
// lightCount entries of lightColor; the other arrays only reach the alpha when absurdly large.
uniform int lightCount;
uniform float lightType[7];
uniform vec3 lightPosition[7];
uniform vec3 lightColor[7];
uniform float lightIntensity[7];
uniform vec3 lightDirection[7];
uniform float lightCutOffAngle[7];
uniform float lightInvertedRange[7];
void main()
{
    vec3 sum = vec3(0.0);
    float other = 0.0;
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) {
            sum += lightColor[i];
            other += lightType[i] + lightPosition[i].x + lightIntensity[i] + lightDirection[i].x +
                     lightCutOffAngle[i] + lightInvertedRange[i];
        }
    }
    gl_FragColor = vec4(sum, 1.0 - step(1.0e20, other));
}
