// White where the shadow map's depth is at least u_reference, black where it is nearer.
uniform sampler2DShadow u_shadowMap;
uniform float u_reference;
varying vec2 v_uv;
void main()
{
    float lit = shadow2D(u_shadowMap, vec3(v_uv, u_reference)).r;
    gl_FragColor = vec4(lit, lit, lit, 1.0);
}
