// Material, ground and effect programs: names and define lines, the program cache, defines seen
// as pixels, include expansion, failed compiles, and the scene uniforms of a running 3D screen.
// Programs stay cached for the process, so each test asks for feature sets of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JXAttributeColor.h"
#include "JXEntityCameraCc.h"
#include "JXMaterialFeatures.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXRenderTextureDepth.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "JXShaderPrograms.h"
#include "JXShadowmapPass.h"
#include "JXSprite3D.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "gl/GLProgramCache.h"
#include "os/DebugOutput.h"
#include "platform/3d/Scene3DSupport.h"
#include "render3d/fixtures/JXRender3DSupport.h"

namespace {

// The flags are members named by pointer, each switched on in a new object, so neither the order
// in the list nor a repeated flag makes a difference.
JXMaterialFeatures featuresOf(std::initializer_list<bool JXMaterialFeatures::*> flags)
{
    JXMaterialFeatures features;
    for (bool JXMaterialFeatures::*flag : flags) features.*flag = true;
    return features;
}

// Adds to the 3D scene of the base class a folder of game files and a record of the debug lines.
// SetUp writes the two JXGeneric files, from which the material programs are compiled; a test then
// builds a state, draws it on a quad and reads the centre pixel, or counts log lines to see
// whether something was compiled.
class ShaderProgramsTest : public fwtest::Scene3DTest {
protected:
    void SetUp() override
    {
        fwtest::Scene3DTest::SetUp();
        if (!view) return;
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
        files.write("data/shaders/JXGeneric.vsh", fwtest::shaderText("position.vsh"));
        files.write("data/shaders/JXGeneric.fsh", fwtest::shaderText("feature_colors.fsh"));
    }
    void TearDown() override
    {
        fw::setDebugOutputSink(nullptr);
        fwtest::Scene3DTest::TearDown();
    }

    // A quad filling the centre drawn with the state.
    JXSprite3D* drawQuadWith(fw::GLProgramState* state)
    {
        // The quad stays in the scene and is drawn again by later frames; a test that wants
        // another quad alone has to remove it first.
        JXSprite3D* quad = add(JXSprite3D::create());
        quad->addMesh(fwtest::quadMesh());
        quad->setGLProgramStateRecursively(state);
        frame();
        return quad;
    }
    int countOf(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    render3dtest::GameFiles files;
    std::vector<std::string> log;
};

}  // namespace

TEST(MaterialFeatures, NamesAndDefineLinesInKeyOrder)
{
    using F = JXMaterialFeatures;
    // The second case lists fog first, yet its name and defines come out as texture, shading,
    // shadows, fog. In the third, sceneUniforms leaves no trace in either text: it changes how a
    // state is bound, not what is compiled.
    struct Case {
        JXMaterialFeatures features;
        const char* name;
        const char* defines;
    } cases[] = {
        {featuresOf({}), "Generic", ""},
        {featuresOf({&F::fog, &F::shadows, &F::texture, &F::shading}), "GenericTextureShadingShadowsFog",
         "#define JX_FEATURE_TEXTURE\n#define JX_FEATURE_SHADING\n#define JX_FEATURE_SHADOWS\n#define JX_FEATURE_FOG\n"},
        {featuresOf({&F::opacity, &F::opacityMultiplied, &F::alphaTest, &F::skin, &F::uv1Scale, &F::sceneUniforms}),
         "GenericOpacityOpacityMultipliedAlphaTestSkinUV1Scale",
         "#define JX_FEATURE_OPACITY\n#define JX_FEATURE_OPACITY_MULTIPLIED\n#define JX_FEATURE_ALPHA_TEST\n"
         "#define JX_FEATURE_SKIN\n#define JX_FEATURE_UV1_SCALE\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.features.getProgramName(), c.name);
        EXPECT_EQ(c.features.getDefineLines(), c.defines);
    }
    // Both sides have the name "GenericFog", but they are not equal: sceneUniforms takes part in
    // the comparison, so equal names do not mean equal features.
    EXPECT_FALSE(featuresOf({&F::fog}) == featuresOf({&F::fog, &F::sceneUniforms}));
    EXPECT_FALSE(featuresOf({&F::fog}) == featuresOf({&F::fog, &F::uv1Scale}));
    EXPECT_TRUE(featuresOf({&F::fog, &F::skin}) == featuresOf({&F::skin, &F::fog}));
}

TEST_F(ShaderProgramsTest, DefinesReachTheShaderAndTheProgramIsCompiledOnce)
{
    using F = JXMaterialFeatures;
    fw::GLProgramState* first = buildMaterialShader(featuresOf({&F::texture, &F::fog}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fw::GLProgramCache::getInstance()->getGLProgram("GenericTextureFog"), first->getGLProgram());
    EXPECT_EQ(countOf("Compiling Shader for: GenericTextureFog"), 1);
    drawQuadWith(first);
    // The pixel shows that the define lines reached the compiled source; the name in the cache
    // alone would not prove it.
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(255, 0, 255, 255)));

    // Cached: no file is read again (they are gone), nothing is logged, a new state each time.
    files.remove("data/shaders/JXGeneric.vsh");
    files.remove("data/shaders/JXGeneric.fsh");
    log.clear();
    // Differs from the first set by sceneUniforms, which is not in the name, so the program is
    // shared. The state must still be a new one, because the two bind their uniforms differently.
    fw::GLProgramState* second = buildMaterialShader(featuresOf({&F::texture, &F::fog, &F::sceneUniforms}));
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getGLProgram(), first->getGLProgram());
    EXPECT_TRUE(log.empty());
}

TEST_F(ShaderProgramsTest, UV1ScaleIsAProgramOfItsOwn)
{
    using F = JXMaterialFeatures;
    fw::GLProgramState* plain = buildMaterialShader(featuresOf({&F::shading}));
    fw::GLProgramState* scaled = buildMaterialShader(featuresOf({&F::shading, &F::uv1Scale}));
    // Unlike sceneUniforms, uv1Scale adds a define line and a part of the name; if it were missing
    // from the name, the second call would get the program compiled without it.
    EXPECT_NE(plain->getGLProgram(), scaled->getGLProgram());
    EXPECT_EQ(fw::GLProgramCache::getInstance()->getGLProgram("GenericShadingUV1Scale"), scaled->getGLProgram());
    drawQuadWith(scaled);
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(128, 128, 128, 255)));
}

TEST_F(ShaderProgramsTest, FailedCompileIsRememberedAndGivesThePlainProgramUntilTheCacheIsDropped)
{
    using F = JXMaterialFeatures;
    files.write("data/shaders/JXGeneric.fsh", "void main() { this is not a shader }\n");
    fw::GLProgramState* state = buildMaterialShader(featuresOf({&F::alphaTest}));
    ASSERT_NE(state, nullptr);
    // The caller gets a usable state on the built-in position program, not null, so a broken
    // shader still leaves something to draw with.
    EXPECT_EQ(state->getGLProgram(), fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION));
    // From here on the files would compile. The empty log below therefore shows that the failure
    // itself is remembered: a new attempt would log a "Compiling Shader for" line.
    files.write("data/shaders/JXGeneric.fsh", fwtest::shaderText("feature_colors.fsh"));
    log.clear();
    ASSERT_NE(buildMaterialShader(featuresOf({&F::alphaTest})), nullptr);
    EXPECT_TRUE(log.empty());  // not compiled again

    // Once the program cache is gone (a view releasing its context does that), the failure is
    // forgotten with it and the mended files compile.
    fw::GLProgramState::purgeSharedStates();
    fw::GLProgramCache::destroyInstance();
    fw::GLProgramState* mended = buildMaterialShader(featuresOf({&F::alphaTest}));
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(countOf("Compiling Shader for: GenericAlphaTest"), 1);
    EXPECT_NE(mended->getGLProgram(), fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION));
    EXPECT_EQ(fw::GLProgramCache::getInstance()->getGLProgram("GenericAlphaTest"), mended->getGLProgram());
}

// A missing file is logged by its name, not compiled as empty text (which would only say that a
// shader lacks "main"); the program is the plain one, as after a failed compile.
TEST_F(ShaderProgramsTest, MissingFileIsNamedAndNotCompiled)
{
    using F = JXMaterialFeatures;
    files.remove("data/shaders/JXGeneric.vsh");
    fw::GLProgramState* state = buildMaterialShader(featuresOf({&F::opacity, &F::skin}));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getGLProgram(), fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION));
    EXPECT_EQ(countOf("Missing shader file: shaders/JXGeneric.vsh (GenericOpacitySkin is drawn with the plain program)"), 1);
    for (const std::string& line : log) {
        // rfind with start 0 can match at the beginning of the line only, so this reads "does not
        // start with". Such a line would mean that a text was handed to the compiler.
        EXPECT_EQ(line.rfind("[GLProgram]", 0), std::string::npos) << line;
    }
}

TEST_F(ShaderProgramsTest, GroundNeedsAScreenAndEffectsTakeTwoKinds)
{
    EXPECT_EQ(buildGroundShader(), nullptr);
    EXPECT_EQ(buildPostEffectShader(2), nullptr);
    EXPECT_EQ(buildPostEffectShader(-1), nullptr);
    // Neither the ground files nor the effect files exist yet, and still nothing is logged: the
    // missing screen and the kinds outside 0 and 1 are turned down before a file is looked for.
    EXPECT_TRUE(log.empty());
    // One vertex file serves both effects; the kind picks the fragment file, 0 for
    // JXTextureSimpleEffects and 1 for JXTextureGaussianBlur.
    files.write("data/shaders/JXTextureOverlay.vsh", fwtest::shaderText("position.vsh"));
    files.write("data/shaders/JXTextureSimpleEffects.fsh", fwtest::shaderText("ucolor.fsh"));
    files.write("data/shaders/JXTextureGaussianBlur.fsh", fwtest::shaderText("ucolor.fsh"));
    fw::GLProgramState* simple = buildPostEffectShader(0);
    fw::GLProgramState* blur = buildPostEffectShader(1);
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(fw::GLProgramCache::getInstance()->getGLProgram("SimplePostEffect"), simple->getGLProgram());
    EXPECT_EQ(fw::GLProgramCache::getInstance()->getGLProgram("GaussianBlurPostEffect"), blur->getGLProgram());
    EXPECT_EQ(countOf("Compiling Shader for: SimplePostEffect"), 1);
    EXPECT_EQ(countOf("Compiling Shader for: GaussianBlurPostEffect"), 1);
}

TEST_F(ShaderProgramsTest, IncludeLinesAreExpandedWhereTheyStartALine)
{
    files.write("data/shaders/a.h", "A");
    // Neither this file nor a.h ends in a line break. Included text takes the place of the
    // directive but not of the line end behind it, so the nested case gives "outer(", "A" and ")"
    // on three lines, the last break coming from main.vsh.
    files.write("data/shaders/outer.h", "outer(\n#pragma include a.h\n)");
    files.write("data/shaders/empty.h", "");
    files.write("data/shaders/ping.h", "ping\n#pragma include pong.h\n");
    files.write("data/shaders/pong.h", "pong\n#pragma include ping.h\n");
    // A real file one level above the shader folder, so the refusal of ../secret.h comes from its
    // name and not from a failed read.
    files.write("data/secret.h", "SECRET");
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        // Lines logged while expanding. A missing or empty file leaves its directive in the text
        // without a word; a name that leads out of the folder leaves it too, but costs one line.
        int logLines;
    } cases[] = {
        {"at the start", "#pragma include a.h\nx", "A\nx", 0},
        {"after a line feed", "x\n#pragma include a.h\ny", "x\nA\ny", 0},
        {"after blanks", "  #pragma include a.h\n", "  #pragma include a.h\n", 0},
        {"after another character", "x#pragma include a.h\n", "x#pragma include a.h\n", 0},
        {"CR LF line ends", "#pragma include a.h\r\nx\r\n", "A\r\nx\r\n", 0},
        {"last line without a break", "x\n#pragma include a.h", "x\nA", 0},
        {"nested, relative to shaders/", "#pragma include outer.h\n", "outer(\nA\n)\n", 0},
        {"missing file", "#pragma include none.h\n", "#pragma include none.h\n", 0},
        {"empty file", "#pragma include empty.h\n", "#pragma include empty.h\n", 0},
        {"outside the folder", "#pragma include ../secret.h\n", "#pragma include ../secret.h\n", 1},
        {"absolute name", "#pragma include /etc/hostname\n", "#pragma include /etc/hostname\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        files.write("data/shaders/main.vsh", c.text);
        EXPECT_EQ(preprocessShaderSource("shaders/main.vsh"), c.expected);
        EXPECT_EQ(static_cast<int>(log.size()), c.logLines);
    }
    // Files that include each other end: the 16th level's line stays, with one log line.
    log.clear();
    files.write("data/shaders/main.vsh", "#pragma include ping.h\n");
    const std::string text = preprocessShaderSource("shaders/main.vsh");
    int included = 0;
    // Counts the ends of "ping" and "pong". The directive that stays is not counted, since in
    // ping.h and pong.h "ng" is followed by a dot.
    for (size_t at = text.find("ng\n"); at != std::string::npos; at = text.find("ng\n", at + 1)) ++included;
    EXPECT_EQ(included, 16);  // "ping" and "pong" 8 times each
    EXPECT_NE(text.find("#pragma include p"), std::string::npos);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(preprocessShaderSource("shaders/none.vsh"), "");
}

TEST_F(ShaderProgramsTest, FilesIncludedSeveralTimesPerLevelStopAtTheSizeBound)
{
    // Four includes of itself per level would make 4^16 copies: the included text stops at 1 MiB.
    std::string quad = "q\n";
    for (int i = 0; i < 4; ++i) quad += "#pragma include quad.h\n";
    files.write("data/shaders/quad.h", quad);
    files.write("data/shaders/main.vsh", "#pragma include quad.h\nmain\n");
    const std::string text = preprocessShaderSource("shaders/main.vsh");
    // Over half of the bound, so the expansion did not stop far too early. Above the bound there
    // is room for 32 bytes, enough for the 28 bytes of main.vsh, which do not count as included
    // text.
    EXPECT_GT(text.size(), size_t{1} << 19);
    EXPECT_LE(text.size(), (size_t{1} << 20) + 32);
    EXPECT_EQ(text.substr(text.size() - 5), "main\n");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("takes the included text past 1048576 bytes: not read") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(ShaderProgramsTest, SceneUniformsComeFromTheRunningScreen)
{
    using F = JXMaterialFeatures;
    files.write("data/shaders/JXTextureGround.vsh", fwtest::shaderText("position.vsh"));
    files.write("data/shaders/JXTextureGround.fsh", fwtest::shaderText("feature_colors.fsh"));
    auto sceneModel = JXModelScene::create();
    sceneModel->getBackgroundColor()->setValue(fw::Color4F(0, 0, 255, 255));
    JXScreenScene3D* screen = JXScreenScene3D::create(sceneModel);
    screen->init();
    render3dtest::RunningScreen running(screen);
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();

    // The opacity feature of the test shader shows the fog colour, the screen's clear colour.
    fw::GLProgramState* bound = buildMaterialShader(featuresOf({&F::opacity, &F::sceneUniforms}));
    // Set after the screen has its colour: with the frame cleared to black, blue in the centre can
    // come from the quad alone.
    renderer->setClearColor(fw::Color4F(0, 0, 0, 1));
    JXSprite3D* boundQuad = drawQuadWith(bound);
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(0, 0, 255, 255)));

    fw::GLProgram* material = bound->getGLProgram();  // cached for the process
    const GLuint program = material->getProgram();
    float eye[4] = {};
    // Reads back what the draw left in the program. Translation sits in m[12] to m[14] of a
    // matrix, so eye[1] and eye[2] are compared with the camera's world y and z; the check against
    // 0 rules out a uniform that was not set.
    glGetUniformfv(program, material->getUniformLocation("eyePosition"), eye);
    const fw::Mat4 cameraToWorld = screen->getMainCamera()->getCamera()->getNodeToWorldTransform();
    EXPECT_NEAR(eye[1], cameraToWorld.m[13], 1e-3);
    EXPECT_NEAR(eye[2], cameraToWorld.m[14], 1e-3);
    EXPECT_NE(eye[2], 0.0f);
    // The next frame's draws follow the camera.
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    camera->setPosition3D(camera->getPosition3D() + fw::Vec3(0.0f, 7.0f, 11.0f));
    frame();
    glGetUniformfv(program, material->getUniformLocation("eyePosition"), eye);
    const fw::Mat4 movedToWorld = camera->getNodeToWorldTransform();
    EXPECT_NEAR(eye[1], movedToWorld.m[13], 1e-3);
    EXPECT_NEAR(eye[2], movedToWorld.m[14], 1e-3);
    EXPECT_GT(std::abs(movedToWorld.m[14] - cameraToWorld.m[14]), 1.0f);
    float shadowIntensity = 0;
    glGetUniformfv(program, material->getUniformLocation("shadowIntensity"), &shadowIntensity);
    EXPECT_FLOAT_EQ(shadowIntensity, 0.65f);  // the sun's default

    // Without sceneUniforms only the eye, at the origin.
    boundQuad->removeFromParent();
    fw::GLProgramState* unbound = buildMaterialShader(featuresOf({&F::opacity}));
    EXPECT_EQ(unbound->getGLProgram(), material);
    drawQuadWith(unbound);
    glGetUniformfv(program, material->getUniformLocation("eyePosition"), eye);
    EXPECT_EQ(eye[2], 0.0f);

    log.clear();
    // Succeeds now that a screen is running. The log calls the program "Ground", while its key in
    // the cache is "MaterialGround".
    EXPECT_NE(buildGroundShader(), nullptr);
    EXPECT_EQ(countOf("Compiling Shader for: Ground"), 1);
    EXPECT_NE(fw::GLProgramCache::getInstance()->getGLProgram("MaterialGround"), nullptr);
    screen->release();
}

TEST_F(ShaderProgramsTest, FogColourFollowsSetBackgroundColorWithoutANewState)
{
    using F = JXMaterialFeatures;
    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    screen->init();
    render3dtest::RunningScreen running(screen);
    // Built once, before either colour is set; both pixels below come from this state, so it has
    // to take the colour from the screen at draw time.
    fw::GLProgramState* state = buildMaterialShader(featuresOf({&F::opacity, &F::fog, &F::sceneUniforms}));
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    drawQuadWith(state);

    screen->setBackgroundColor(fw::Color4F(0, 1, 0, 1));
    renderer->setClearColor(fw::Color4F(0, 0, 0, 1));  // only the quad shows the fog colour
    frame();
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(0, 255, 0, 255)));
    screen->setBackgroundColor(fw::Color4F(1, 0, 0, 1));
    renderer->setClearColor(fw::Color4F(0, 0, 0, 1));
    frame();
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(255, 0, 0, 255)));
    screen->release();
}

namespace {

// The texture bound to the shadow map's unit, and the unit the state's sampler names.
std::pair<GLint, GLint> shadowSamplerAfterApplying(fw::GLProgramState* state)
{
    state->apply(fw::Mat4());
    GLint unit = -1;
    GLint bound = -1;
    fw::GLProgram* program = state->getGLProgram();
    glGetUniformiv(program->getProgram(), program->getUniformLocation("shadowMapTexture"), &unit);
    // GL_TEXTURE_BINDING_2D reports on the active unit, so the shadow map's unit has to be chosen
    // first.
    glActiveTexture(GL_TEXTURE0 + JXRenderTextureDepth::kShadowMapTextureUnit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    // The units were switched with plain GL calls the state cache knows nothing of; without this
    // it could skip a bind it believes to be in place.
    fw::GL::invalidateStateCache();
    return {bound, unit};
}

}  // namespace

TEST_F(ShaderProgramsTest, ShadowSamplerReadsUnit4OnceTheShadowPassHasEnded)
{
    using F = JXMaterialFeatures;
    auto sceneModel = JXModelScene::create();
    sceneModel->addChild(JXModelLightSun::create());
    JXScreenScene3D* screen = JXScreenScene3D::create(sceneModel);
    screen->init();
    render3dtest::RunningScreen running(screen);
    ASSERT_NE(screen->getShadowPass(), nullptr);
    JXRenderTextureDepth* depth = screen->getShadowPass()->getDepthTarget();
    ASSERT_NE(depth, nullptr);
    fw::GLProgramState* state = buildMaterialShader(featuresOf({&F::shadows, &F::sceneUniforms}));
    state->retain();  // kept across the frames below

    // Never drawn: unit 4 is emptied (here of a texture left there on purpose).
    fw::GL::bindTexture2DN(JXRenderTextureDepth::kShadowMapTextureUnit, depth->getDepthTexture());
    // Texture 0 means nothing is bound. Without the texture put there first, 0 would prove
    // nothing, as the unit might have been empty all along.
    EXPECT_EQ(shadowSamplerAfterApplying(state).first, 0);

    // One frame with the screen's passes: the map was drawn and its end ran.
    JXScene* root = JXScene::create();
    root->addChild(screen);
    fwtest::runScene(root);
    frame();
    // While the target is still being drawn its texture must not be sampled, so the binding is
    // expected only after the pass has ended.
    ASSERT_FALSE(depth->isRendering());
    const auto [bound, unit] = shadowSamplerAfterApplying(state);
    EXPECT_EQ(bound, static_cast<GLint>(depth->getDepthTexture()));
    EXPECT_EQ(unit, JXRenderTextureDepth::kShadowMapTextureUnit);

    root->removeChild(screen);
    state->release();
    screen->release();
}
