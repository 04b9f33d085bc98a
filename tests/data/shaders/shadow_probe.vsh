// A quad given in normalised device coordinates, covering the view; v_uv runs 0..1 across it.
attribute vec4 a_position;
varying vec2 v_uv;
void main()
{
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
    v_uv = a_position.xy * 0.5 + 0.5;
}
