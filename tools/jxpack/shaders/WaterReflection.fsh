// The water mirror's program: the captured field, tinted by the mirror's colour ("u_shadeColor",
// fractions 0 to 1). The capture is premultiplied, so the tint applies to all four components.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform vec4 u_shadeColor;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_shadeColor;
}
