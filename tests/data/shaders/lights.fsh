// The sum of the first lightCount entries of lightColor, plus u_tint (set by a callback).
uniform int lightCount;
uniform vec3 lightColor[7];
uniform vec4 u_tint;
void main()
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) sum += lightColor[i];
    }
    gl_FragColor = vec4(sum, 1.0) + u_tint;
}
