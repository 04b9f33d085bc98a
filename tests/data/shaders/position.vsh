// Positions only, through the built-in model-view-projection.
attribute vec4 a_position;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
}
