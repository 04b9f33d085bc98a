#include "gl/ccShaders.h"

#include <array>
#include <cstddef>

namespace fw {

namespace {

// The texts joined at compile time, for programs that differ in a word.
template <std::size_t... Sizes>
constexpr auto joinedText(const char (&... parts)[Sizes])
{
    std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
    std::size_t at = 0;
    for (const char* part : {static_cast<const char*>(parts)...}) {
        for (; *part != '\0'; ++part) {
            text[at++] = *part;
        }
    }
    return text;
}

// A vertex whose colour and texture coordinates are passed on; its position is mapped by the
// matrix named between the two halves.
constexpr char kTextureColorVertBefore[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = )";
constexpr char kTextureColorVertAfter[] = R"( * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr auto kTextureColorProjectedVert = joinedText(kTextureColorVertBefore, "CC_PMatrix", kTextureColorVertAfter);
constexpr auto kTextureColorMvpVert = joinedText(kTextureColorVertBefore, "CC_MVPMatrix", kTextureColorVertAfter);

// The colour the vertex stage passed on, as it is.
constexpr const char* kVertexColorFrag = R"(
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

}  // namespace

// Sprite vertices are already in world space, so the projection alone maps them.
const char* const ccPositionTextureColor_noMVP_vert = kTextureColorProjectedVert.data();

const char* const ccPositionTextureColor_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const ccPositionTextureA8Color_vert = kTextureColorMvpVert.data();

const char* const ccPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const ccPositionColor_frag = kVertexColorFrag;

const char* const ccPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const ccPosition_uColor_frag = kVertexColorFrag;

const char* const ccPositionTexture_uColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const ccPositionTexture_uColor_frag = R"(
uniform vec4 u_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// Skinned meshes: up to four bones per vertex, a_blendIndex giving palette bones and a_blendWeight
// their weights; three rows of u_matrixPalette per bone. USE_TEXTURE adds texture coordinates.
const char* const ccSkinPosition_vert = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
#ifdef USE_TEXTURE
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
#endif
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];
uniform vec4 u_color;
varying lowp vec4 v_fragmentColor;
void addBone(float weight, float bone, inout vec4 r0, inout vec4 r1, inout vec4 r2)
{
    int i = int(bone) * 3;
    r0 += u_matrixPalette[i] * weight;
    r1 += u_matrixPalette[i + 1] * weight;
    r2 += u_matrixPalette[i + 2] * weight;
}
void main()
{
    vec4 r0 = vec4(0.0);
    vec4 r1 = vec4(0.0);
    vec4 r2 = vec4(0.0);
    addBone(a_blendWeight.x, a_blendIndex.x, r0, r1, r2);
    addBone(a_blendWeight.y, a_blendIndex.y, r0, r1, r2);
    addBone(a_blendWeight.z, a_blendIndex.z, r0, r1, r2);
    addBone(a_blendWeight.w, a_blendIndex.w, r0, r1, r2);
    vec4 p = vec4(a_position, 1.0);
    gl_Position = CC_MVPMatrix * vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    v_fragmentColor = u_color;
#ifdef USE_TEXTURE
    v_texCoord = a_texCoord;
#endif
}
)";

}  // namespace fw
