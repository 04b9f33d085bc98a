// Skinned positions: four bones per vertex from a palette of three vec4 rows per bone.
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform vec4 u_matrixPalette[180];
vec4 row(int bone, int r)
{
    return u_matrixPalette[bone * 3 + r];
}
void main()
{
    vec4 p = vec4(a_position, 1.0);
    vec3 skinned = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int bone = int(a_blendIndex[k]);
        float w = a_blendWeight[k];
        skinned += w * vec3(dot(row(bone, 0), p), dot(row(bone, 1), p), dot(row(bone, 2), p));
    }
    gl_Position = CC_MVPMatrix * vec4(skinned, 1.0);
}
