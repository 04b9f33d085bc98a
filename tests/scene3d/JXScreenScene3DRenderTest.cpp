// The 3D screen's visit and its render passes, drawn offscreen: the sweeps, the shadow map's depth
// target (its frame buffer, its depth values, the matrices and viewport around it, that it keeps no
// colour, the shadow-map uniform), the single drawing of commands that are not opaque 3D, the map emptied while shadows
// are off, and 2D-only mode.
#include "JXAttributeBool.h"
#include "JXBaseRenderPass.h"
#include "JXForwardPass.h"
#include "JXModelLightSun.h"
#include "JXRenderTextureDepth.h"
#include "JXScene.h"
#include "JXShadowmapPass.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "gl/SharedUniforms.h"
#include "os/DebugOutput.h"
#include "platform/3d/Scene3DSupport.h"
#include "renderer/CustomCommand.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Sprite.h"
#include "scene3d/Screen3DFixture.h"
#include "scene3d/fixtures/JXRootSceneSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kCubeVertexShader = R"(
attribute vec4 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * a_position; }
)";
const char* const kCubeFragmentShader = R"(
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

// What one execution of a cube's command saw.
struct Execution {
    fw::Mat4 projection;
    std::array<int, 4> viewport;
    int shadowMapBinding;  // texture bound to unit 4 after a state with the screen's values applied
    bool colourKept;       // what program states are told of the frame buffer
};

// A cube of the given half size, drawn by one 3D command (opaque or transparent) with a program of
// its own. Every execution is recorded; with shared values set, it first applies a state that
// carries them, as a material does, and sees where the shadow map is bound.
class Cube : public fw::Node {
public:
    static Cube* create(float half, const fw::Color4F& color, bool transparent)
    {
        auto* cube = new Cube(half, color, transparent);
        cube->autorelease();
        return cube;
    }

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override
    {
        (void)flags;
        auto command = std::make_unique<fw::CustomCommand>();
        command->init(0.0f);
        command->set3D(true);
        command->setTransparent(m_transparent);
        command->func = [this, transform] { execute(transform); };
        renderer->addTransientCommand(std::move(command));
    }

    void sampleSharedValues(fw::SharedUniforms* values)
    {
        m_state = fw::GLProgramState::create(m_program);
        m_state->retain();
        m_state->setSharedUniforms(values);
    }
    std::vector<Execution> executions;

private:
    Cube(float half, const fw::Color4F& color, bool transparent) : m_color(color), m_transparent(transparent)
    {
        m_program = fw::GLProgram::createWithByteArrays(kCubeVertexShader, kCubeFragmentShader);
        m_program->retain();
        const float h = half;
        const float corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                     {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        for (const auto& face : faces) {
            for (int index : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
                m_vertices.insert(m_vertices.end(), corners[index], corners[index] + 3);
            }
        }
    }
    ~Cube() override
    {
        if (m_state) m_state->release();
        m_program->release();
    }

    void execute(const fw::Mat4& transform)
    {
        Execution seen{};
        seen.projection = fw::Director::getInstance()->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        glGetIntegerv(GL_VIEWPORT, seen.viewport.data());
        seen.colourKept = fw::GL::colourKept();
        seen.shadowMapBinding = -1;
        if (m_state) {
            m_state->apply(fw::Mat4());
            glActiveTexture(GL_TEXTURE4);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &seen.shadowMapBinding);
            glActiveTexture(GL_TEXTURE0);
            fw::GL::invalidateStateCache();
        }
        executions.push_back(seen);

        m_program->use();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // the queue switches blending on or off
        const fw::Mat4 mvp = seen.projection * transform;
        m_program->setUniformLocationWithMatrix4fv(m_program->getUniformLocation("u_mvp"), mvp.m, 1);
        m_program->setUniformLocationWith4f(m_program->getUniformLocation("u_color"), m_color.r, m_color.g, m_color.b,
                                            m_color.a);
        const GLint position = m_program->getAttribLocation("a_position");
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 0, m_vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 3));
        glDisableVertexAttribArray(static_cast<GLuint>(position));
    }

    fw::GLProgram* m_program;
    fw::GLProgramState* m_state = nullptr;
    fw::Color4F m_color;
    bool m_transparent;
    std::vector<float> m_vertices;
};

// Records its sweeps into a shared log.
class RecordingPass : public JXBaseRenderPass {
public:
    RecordingPass(std::string name, std::vector<std::string>& log, JXScreenScene3D* screen)
        : JXBaseRenderPass(nullptr, nullptr), m_name(std::move(name)), m_log(log), m_screen(screen)
    {
    }
    int typeId() const override { return typeIdOf<RecordingPass>(); }
    void beforeRender(fw::Renderer*) override { note("before"); }
    void render(fw::Renderer*, const fw::Mat4&, uint32_t) override { note("render"); }
    void afterRender(fw::Renderer*) override { note("after"); }

private:
    void note(const std::string& sweep)
    {
        m_log.push_back(m_name + " " + sweep + (m_screen->getCurrentPass() == this ? "" : " (not current)"));
    }
    std::string m_name;
    std::vector<std::string>& m_log;
    JXScreenScene3D* m_screen;
};

constexpr int kMapSize = JXScreenScene3D::kShadowMapSize;

// A scene with a sun whose shadow camera looks down -z from (0, 0, 500) over x and y in
// [-200, 200], near 0 and far 1000, a green opaque cube at the origin and a half-transparent red
// one at (-150, 0, 0), shown by the root scene.
class Screen3DRender : public Screen3D {
protected:
    void SetUp() override
    {
        Screen3D::SetUp();
        if (IsSkipped()) return;
        fw::setDebugOutputSink([this](const std::string& line) { logLines.push_back(line); });
        auto sun = add<JXModelLightSun>(scene);
        sun->setPosition(fw::Vec3());
        sun->setRotation(fw::Vec3());
        open();
        // Each update's Light Update would refit the shadow camera around the main camera's
        // view: the screen runs its first update here and no more, and the box is pinned after it.
        screen->update(1.0f / 60.0f);
        screen->unscheduleUpdate();
        fw::Camera* light = screen->getSun()->getShadowCamera();
        light->setAdditionalTransform(static_cast<const fw::Mat4*>(nullptr));
        light->initOrthographic(-200.0f, 200.0f, -200.0f, 200.0f, 0.0f, 1000.0f);
        light->setPosition3D(fw::Vec3(0.0f, 0.0f, 500.0f));
        opaque = Cube::create(50.0f, fw::Color4F(0.0f, 1.0f, 0.0f, 1.0f), false);
        glass = Cube::create(40.0f, fw::Color4F(1.0f, 0.0f, 0.0f, 0.5f), true);
        glass->setPosition3D(fw::Vec3(-150.0f, 0.0f, 0.0f));
        for (Cube* cube : {opaque, glass}) {
            cube->setCameraMask(2);
            screen->addChild(cube);
        }
        root = scene3dtest::showInRoot(screen);
    }
    void TearDown() override
    {
        fw::setDebugOutputSink(nullptr);
        if (root) root->removeChild(screen);
        Screen3D::TearDown();
    }
    void frame() { fw::Director::getInstance()->mainLoop(1.0f / 60.0f); }

    JXRenderTextureDepth* target() const { return screen->getShadowPass()->getDepthTarget(); }
    // The shadow map's depth at a world point of the plane z = 0 (texel of the light's view).
    float depthAt(float x, float y)
    {
        std::vector<float> depth(static_cast<std::size_t>(kMapSize) * kMapSize);
        fw::GL::bindTexture2D(target()->getDepthTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        fw::GL::bindTexture2D(0);
        const int column = static_cast<int>((x + 200.0f) / 400.0f * kMapSize);
        const int row = static_cast<int>((y + 200.0f) / 400.0f * kMapSize);
        return depth[static_cast<std::size_t>(row) * kMapSize + column];
    }
    int linesWith(const std::string& text) const
    {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                              [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::vector<std::string> logLines;
    JXScene* root = nullptr;
    Cube* opaque = nullptr;
    Cube* glass = nullptr;
};

}  // namespace

TEST_F(Screen3DRender, TheShadowMapHoldsTheOpaqueCubeOnly)
{
    EXPECT_EQ(linesWith("init depth texture: 2048 2048"), 1);
    EXPECT_EQ(linesWith("frame buffer incomplete"), 0);
    EXPECT_EQ(linesWith("OpenGLError"), 0);
    EXPECT_NEAR(depthAt(0.0f, 0.0f), 0.45f, 0.01f);  // the cube's top at z = 50, 450 from the light
    EXPECT_EQ(depthAt(150.0f, 150.0f), 1.0f);
    EXPECT_EQ(depthAt(-150.0f, 0.0f), 1.0f);  // the transparent cube leaves no trace
}

// The shadow pass takes the opaque 3D commands only: what else its visit queues (a transparent
// cube, a half-transparent 2D sprite) is drawn once, by the forward pass.
TEST_F(Screen3DRender, CommandsThatAreNotOpaque3DAreDrawnOnce)
{
    fw::Sprite* label = fw::Sprite::createWithTexture(fwtest::solidTexture(fw::Color4B(0, 0, 255, 255)));
    label->setOpacity(128);
    label->setScale(10.0f);
    label->setPosition3D(fw::Vec3(150.0f, 0.0f, 0.0f));
    label->setCameraMask(2);
    screen->addChild(label);
    const std::size_t before = glass->executions.size();
    frame();
    ASSERT_EQ(glass->executions.size(), before + 1);
    // With the main camera's projection, outside the depth target.
    const fw::Mat4 main = screen->getMainCamera()->getCamera()->getViewProjectionMatrix();
    EXPECT_EQ(glass->executions.back().projection, main);
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    const auto pixelOf = [&](const fw::Vec3& point) {
        const fw::Vec2 at = camera->projectGL(point);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x),
                               static_cast<int>(at.y));
    };
    // Half-transparent red over black; each draw covers the pixel with a front and a back face:
    // once 1 - 0.5^2 (191), twice 1 - 0.5^4 (239).
    const fw::Color4B glassPixel = pixelOf(fw::Vec3(-150.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glassPixel.r, 191, 4);
    EXPECT_EQ(glassPixel.g, 0);
    // Half-transparent blue over black: once 128, twice 192.
    EXPECT_NEAR(pixelOf(fw::Vec3(150.0f, 0.0f, 0.0f)).b, 128, 4);
    screen->removeChild(label);
}

// The camera's sprite of opacity 0 shows nothing and draws nothing: drawn, it would blend a quad
// two units in front of the camera over much of the window at every frame.
TEST_F(Screen3DRender, TheCamerasInvisibleSpriteDrawsNothing)
{
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    ASSERT_EQ(camera->getChildrenCount(), 1u);
    fw::Node* sprite = camera->getChildren()[0];
    frame();
    const std::size_t withSprite = renderer->getDrawnBatches();
    sprite->retain();
    camera->removeChild(sprite, false);
    frame();
    EXPECT_EQ(withSprite, renderer->getDrawnBatches());
    camera->addChild(sprite);
    sprite->release();
}

TEST_F(Screen3DRender, TheDepthTargetSwapsMatricesViewportFrameBufferAndColourKeptForItsPassOnly)
{
    EXPECT_NE(target()->getFramebuffer(), 0u);
    const unsigned int framebuffer = target()->getFramebuffer();
    opaque->sampleSharedValues(screen->getSceneUniforms());
    opaque->executions.clear();
    frame();
    EXPECT_EQ(target()->getFramebuffer(), framebuffer);  // made by the first begin only
    ASSERT_EQ(opaque->executions.size(), 2u);
    const Execution& inMap = opaque->executions[0];
    const Execution& onScreen = opaque->executions[1];
    EXPECT_EQ(inMap.projection, screen->getSun()->getShadowCamera()->getViewProjectionMatrix());
    EXPECT_EQ(inMap.viewport, (std::array<int, 4>{0, 0, kMapSize, kMapSize}));
    EXPECT_EQ(inMap.shadowMapBinding, 0);
    EXPECT_FALSE(inMap.colourKept);
    EXPECT_TRUE(onScreen.colourKept);
    EXPECT_EQ(onScreen.projection, screen->getMainCamera()->getCamera()->getViewProjectionMatrix());
    const fw::Rect& viewport = fw::Camera::getDefaultViewport();
    EXPECT_EQ(onScreen.viewport, (std::array<int, 4>{static_cast<int>(viewport.origin.x), static_cast<int>(viewport.origin.y),
                                                     static_cast<int>(viewport.size.width),
                                                     static_cast<int>(viewport.size.height)}));
    EXPECT_EQ(onScreen.shadowMapBinding, static_cast<int>(target()->getDepthTexture()));
}

TEST_F(Screen3DRender, ANewTargetSamplesNothingBeforeItsFirstEnd)
{
    std::unique_ptr<JXRenderTextureDepth> fresh(JXRenderTextureDepth::create(16, 16));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isRendering());
    fw::GL::bindTexture2DN(JXRenderTextureDepth::kShadowMapTextureUnit, target()->getDepthTexture());
    fw::SharedUniforms* values = fw::SharedUniforms::create();
    fresh->shareShadowMap(*values);
    fw::GLProgramState* state =
        fw::GLProgramState::create(fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION));
    state->setSharedUniforms(values);
    state->apply(fw::Mat4());
    GLint bound = -1;
    glActiveTexture(GL_TEXTURE4);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    fw::GL::invalidateStateCache();
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(fresh->getFramebuffer(), 0u);
}

TEST_F(Screen3DRender, WithShadowsOffTheShadowPassTakesNoPartAndTheRestRunInQueueOrder)
{
    std::vector<std::string> log;
    auto* first = new RecordingPass("first", log, screen);
    auto* last = new RecordingPass("last", log, screen);
    auto& passes = const_cast<std::deque<JXBaseRenderPass*>&>(screen->getRenderPasses());
    passes.push_front(first);
    passes.push_back(last);

    screen->setShadowsEnabled(false);
    const std::size_t glassDraws = glass->executions.size();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first before", "last before", "first render", "last render",
                                             "first after", "last after"}));
    EXPECT_EQ(glass->executions.size(), glassDraws + 1);  // the forward pass only
    EXPECT_EQ(screen->getCurrentPass(), nullptr);

    // A paused screen is still drawn.
    screen->setShadowsEnabled(true);
    screen->setPaused(true);
    log.clear();
    frame();
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(glass->executions.size(), glassDraws + 2);
    passes.pop_front();
    passes.pop_back();
    delete first;
    delete last;
}

// Switched off, the shadows leave an empty map behind (the ground and the materials sample it):
// the opaque cube is no longer drawn into it. Switched on again, the next frame draws it anew.
TEST_F(Screen3DRender, WithShadowsOffTheMapIsEmptyAndTheNextFrameWithShadowsFillsIt)
{
    frame();
    EXPECT_NEAR(depthAt(0.0f, 0.0f), 0.45f, 0.01f);
    screen->setShadowsEnabled(false);
    for (int i = 0; i < 2; ++i) {
        const std::size_t draws = opaque->executions.size();
        frame();
        EXPECT_EQ(opaque->executions.size(), draws + 1);  // on screen only
        EXPECT_EQ(depthAt(0.0f, 0.0f), 1.0f);
        EXPECT_FALSE(target()->isRendering());
    }
    screen->setShadowsEnabled(true);
    frame();
    EXPECT_NEAR(depthAt(0.0f, 0.0f), 0.45f, 0.01f);
}

TEST_F(Screen3DRender, WithoutTheSunOrTheCameraNoPassTouchesThem)
{
    screen->removeEntity(screen->getSun(), true);
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(screen->getSun(), nullptr);
    screen->update(0.0f);  // no Light Update
    const std::size_t opaqueDraws = opaque->executions.size();
    frame();  // AddressSanitizer: the freed shadow camera is not read
    EXPECT_EQ(opaque->executions.size(), opaqueDraws + 1);

    screen->removeEntity(screen->getMainCamera(), true);
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(screen->getMainCamera(), nullptr);
    frame();  // no camera of the screen's mask is left: nothing draws it, nothing breaks
    EXPECT_EQ(opaque->executions.size(), opaqueDraws + 1);
}

// In 2D-only mode every command goes to the global-Z queue: the transparent cube, drawn once by
// the forward pass, no longer waits for the opaque 3D queue and is drawn by its global Z.
TEST_F(Screen3DRender, Essential2DScenesDrawIn2DOnlyMode)
{
    struct Case {
        bool essential, flat, expected2DOnly;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        scene->getEssentialMode()->setValue(c.essential);
        scene->get2DMode()->setValue(c.flat);
        bool seen2DOnly = false;
        struct Probe : fw::Node {
            bool* seen;
            void draw(fw::Renderer* renderer, const fw::Mat4&, uint32_t) override { *seen = renderer->is2DOnly(); }
        };
        auto* node = new Probe();
        node->seen = &seen2DOnly;
        node->setCameraMask(2);
        screen->addChild(node);
        frame();
        EXPECT_EQ(seen2DOnly, c.expected2DOnly) << c.essential << c.flat;
        EXPECT_FALSE(fw::Director::getInstance()->getRenderer()->is2DOnly());
        screen->removeChild(node);
        node->release();
    }
}
