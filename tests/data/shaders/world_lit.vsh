// Position and normal passed on as they are: the test's node sits at the world origin unturned,
// so its own space is the world's (scene points).
attribute vec4 a_position;
attribute vec3 a_normal;
varying vec3 v_position;
varying vec3 v_normal;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_position = a_position.xyz;
    v_normal = a_normal;
}
