/*
 * Turns a set of material features into a program's cache name and its define lines by walking one
 * table, so both follow the same flags in the same order.
 */
#include "JXMaterialFeatures.h"

#include <array>

namespace {

struct Feature {
    // A pointer to member lets one loop read a different flag for each row.
    bool JXMaterialFeatures::*flag;
    const char* word;
    const char* defineLine;
};

// Row order is key order, so moving a row changes names and define lines. A new flag that selects
// code needs a row here; without it, programs that differ in that flag would share one name.
constexpr std::array<Feature, 9> kFeatures = {{
    {&JXMaterialFeatures::texture, "Texture", "#define JX_FEATURE_TEXTURE\n"},
    {&JXMaterialFeatures::shading, "Shading", "#define JX_FEATURE_SHADING\n"},
    {&JXMaterialFeatures::shadows, "Shadows", "#define JX_FEATURE_SHADOWS\n"},
    {&JXMaterialFeatures::opacity, "Opacity", "#define JX_FEATURE_OPACITY\n"},
    {&JXMaterialFeatures::opacityMultiplied, "OpacityMultiplied", "#define JX_FEATURE_OPACITY_MULTIPLIED\n"},
    {&JXMaterialFeatures::alphaTest, "AlphaTest", "#define JX_FEATURE_ALPHA_TEST\n"},
    {&JXMaterialFeatures::skin, "Skin", "#define JX_FEATURE_SKIN\n"},
    {&JXMaterialFeatures::fog, "Fog", "#define JX_FEATURE_FOG\n"},
    {&JXMaterialFeatures::uv1Scale, "UV1Scale", "#define JX_FEATURE_UV1_SCALE\n"},
}};

}  // namespace

std::string JXMaterialFeatures::getProgramName() const
{
    std::string name = "Generic";
    for (const Feature& feature : kFeatures) {
        // With texture and skin set, the name becomes "GenericTextureSkin".
        if (this->*feature.flag) name += feature.word;
    }
    return name;
}

std::string JXMaterialFeatures::getDefineLines() const
{
    std::string lines;
    for (const Feature& feature : kFeatures) {
        if (this->*feature.flag) lines += feature.defineLine;
    }
    return lines;
}
