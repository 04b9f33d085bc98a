// The standard material and ground shaders every export carries (tools/jxpack/shaders, shared
// through tests/data/shaders): each compiles and links for every material feature alone, for all
// of them together and for both shadow filters, and uses the uniforms its users set (GL reports
// only the uniforms in use).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JXMaterialFeatures.h"
#include "base/AutoreleasePool.h"
#include "gl/GLProgram.h"
#include "platform/3d/Scene3DSupport.h"
#include "platform/fixtures/GLTestSupport.h"

namespace {

// Compiles shader texts under different sets of #define lines and asks the linked programs for
// their uniforms. A test puts the shadow filter's define in front of the feature defines, passes
// both to build, stops if no program comes back and then hands the expected names to
// expectUniforms. Compiling needs a GL context, so SetUp makes a small offscreen view and skips
// the test where there is none; nothing is drawn.
class DemoShaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fwtest::offscreenView(16, 16)) GTEST_SKIP() << "no EGL";
    }
    // The tests keep no reference of their own to the programs; what the autorelease pool holds is
    // let go here.
    void TearDown() override { fw::AutoreleasePool::getInstance().clear(); }

    static fw::GLProgram* build(const char* vertex, const char* fragment, const std::string& headers)
    {
        return fw::GLProgram::createWithByteArrays(fwtest::shaderText(vertex).c_str(), fwtest::shaderText(fragment).c_str(),
                                                   headers, "");
    }
    // Needs a non-null program, so callers assert that first. The checks are not fatal, so one run
    // reports all the missing names.
    static void expectUniforms(const fw::GLProgram* program, const std::vector<const char*>& names)
    {
        for (const char* name : names) EXPECT_NE(program->getUniform(name), nullptr) << name;
    }
};

}  // namespace

TEST_F(DemoShaders, MaterialProgramBuildsForEachFeatureAndBothShadowFilters)
{
    using F = JXMaterialFeatures;
    // Pointers to members let one loop switch each flag by itself. A feature that is not listed
    // here is not built by this test.
    bool F::*flags[] = {&F::texture, &F::shading,   &F::shadows, &F::opacity, &F::opacityMultiplied,
                        &F::alphaTest, &F::skin, &F::fog, &F::uv1Scale};
    std::vector<JXMaterialFeatures> sets(1);  // no feature
    JXMaterialFeatures all;
    for (bool F::*flag : flags) {
        JXMaterialFeatures one;
        one.*flag = true;
        // Collects the flags over the loop, whereas `one` starts afresh each time. The list ends
        // with 1 + 9 + 1 = 11 sets, so two filters give 22 programs.
        all.*flag = true;
        sets.push_back(one);
    }
    all.alphaTest = false;  // never together with opacity, which opacityMultiplied comes with
    sets.push_back(all);
    for (const char* filter : {"", "#define JX_PCF_SHADOWS\n"}) {
        for (const JXMaterialFeatures& features : sets) {
            SCOPED_TRACE(features.getProgramName() + (*filter ? " PCF" : ""));
            // The filter's line ends in a newline, so the first feature define starts on a line of
            // its own.
            fw::GLProgram* program = build("JXGeneric.vsh", "JXGeneric.fsh", filter + features.getDefineLines());
            ASSERT_NE(program, nullptr);
            expectUniforms(program, {"diffuseColor", "incandescence"});
            if (features.shading) {
                expectUniforms(program, {"lightAmbientColor", "lightCount", "lightColor", "lightDirection",
                                         "specularIntensity", "specularHardness"});
            }
            // Needs both flags, so of the sets above only the combined one gets here; shadows
            // alone must merely build.
            if (features.shading && features.shadows) {
                expectUniforms(program, {"worldToLightViewportTexCoord", "shadowMapTexture", "shadowIntensity"});
            }
            if (features.texture) expectUniforms(program, {"textureScale", "textureOffset"});
            if (features.opacity && features.opacityMultiplied) expectUniforms(program, {"multiplyAlpha"});
            // Reached by the single-flag set alone, as the combined set has alphaTest off.
            if (features.alphaTest) expectUniforms(program, {"alphaTestThreshold"});
            if (features.fog) expectUniforms(program, {"fogColor", "fogStartDistance"});
        }
    }
}

TEST_F(DemoShaders, GroundProgramBuildsWithBothShadowFilters)
{
    for (const char* filter : {"", "#define JX_PCF_SHADOWS\n"}) {
        SCOPED_TRACE(*filter ? "PCF" : "plain");
        // One char pointer cannot be added to another, hence the std::string.
        fw::GLProgram* program = build("JXTextureGround.vsh", "JXTextureGround.fsh",
                                       std::string(filter) + "#define JX_FEATURE_SHADING\n#define JX_FEATURE_SHADOWS\n");
        ASSERT_NE(program, nullptr);
        // The list is the same for both filters, since the feature defines are fixed. fogEnabled
        // and hasTexture are looked up as uniforms: no define for fog or texture is passed.
        expectUniforms(program, {"diffuseColor", "size", "hasTexture", "borderCorners", "viewProjectionMatrix",
                                 "textureScale", "textureOffset", "lightAmbientColor", "lightCount", "fogEnabled",
                                 "fogColor", "worldToLightViewportTexCoord", "shadowMapTexture", "eyePosition"});
    }
}
