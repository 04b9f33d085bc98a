// The object-space normal as a colour: n * 0.5 + 0.5.
attribute vec4 a_position;
attribute vec3 a_normal;
varying vec3 v_normal;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_normal = a_normal;
}
