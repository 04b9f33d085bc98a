// Frame-buffer effects: the blur's weights, the configuration of the effect chain from a
// post-effects model, the ring of render targets, and the effects seen as pixels. The effect
// programs are the tests' own (tests/data/shaders/fx_*), put into the program cache under the
// names the effects ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeUInt.h"
#include "JXFboPostEffectsPass.h"
#include "JXFboRenderTargets.h"
#include "JXGaussianBlurFboEffect.h"
#include "JXModelComponentGaussianBlurEffect.h"
#include "JXModelComponentPostEffects.h"
#include "JXModelComponentSimpleEffects.h"
#include "JXModelComponentTimer.h"
#include "JXScreenScene3D.h"
#include "JXSimpleFboEffects.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "platform/3d/Scene3DSupport.h"
#include "renderer/Renderer.h"

namespace {

// Follows the blur and simple effects from model attributes to pixels. The two model builders fill
// components, which reach an effect through configure or, as children of a post-effects model,
// through the pass's setupEffects; apply then reads the ring's current target and draws into the
// next. The fixture owns that ring and puts its own programs into the process-wide cache, which
// has to happen before an effect is constructed, and drops them in TearDown. The pixel tests paint
// a target, apply an effect and read the new current target back.
std::shared_ptr<JXModelComponentSimpleEffects> simpleModel(float kernelOffset, bool grayscale, fw::Vec2 pixelate)
{
    auto model = JXModelComponentSimpleEffects::create();
    model->getAttribute<JXAttributeFloat>("Kernel Offset")->setValue(kernelOffset);
    model->getAttribute<JXAttributeBool>("Grayscale")->setValue(grayscale);
    model->getAttribute<JXAttributePoint>("Pixelate Amount")->setValue(pixelate);
    return model;
}

// Attributes are looked up by name, so the strings must match the component's spelling exactly,
// "Passets Count" included. The horizontal offset (2, 3) differs from the effect's starting value
// (1, 1), which shows that it was taken over; the vertical offset is not set.
std::shared_ptr<JXModelComponentGaussianBlurEffect> blurModel(unsigned passes, unsigned blurSize)
{
    auto model = JXModelComponentGaussianBlurEffect::create();
    model->getAttribute<JXAttributeUInt>("Passets Count")->setValue(passes);
    model->getAttribute<JXAttributeUInt>("Blur Size")->setValue(blurSize);
    model->getAttribute<JXAttributePoint>("Horizontal Offset")->setValue(fw::Vec2(2.0f, 3.0f));
    return model;
}

// The kernel weight at offset x (0 to 1) of a blur of n weights, from the Gaussian of sigma 1/3.
double gaussianWeight(double x, unsigned n)
{
    const double sigma = 1.0 / 3.0;
    // The density is divided by n as the width of one step. For n = 5 and x = 0.25 this is
    // exp(-0.28125) / (2.5066 / 3 * 5), about 0.1807; at x = 1 it is down to about 0.0027.
    return std::exp(-x * x / (2.0 * sigma * sigma)) / (std::sqrt(2.0 * M_PI) * sigma * n);
}

class FboEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a context the GL calls below cannot work. The skip returns from SetUp and the
        // test body does not run, but TearDown still does.
        if (!fwtest::offscreenView(160, 120)) GTEST_SKIP() << "no EGL offscreen context";
        fw::GLProgramCache* cache = fw::GLProgramCache::getInstance();
        cache->addGLProgram(fwtest::programFromFiles("fx_overlay.vsh", "fx_simple.fsh"), "SimplePostEffect");
        cache->addGLProgram(fwtest::programFromFiles("fx_overlay.vsh", "fx_blur.fsh"), "GaussianBlurPostEffect");
        // Taken before a ring target is begun. The tests compare with this value and do not assume
        // that the outer frame buffer is 0.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_outerFramebuffer);
    }
    void TearDown() override
    {
        // A target still begun would stay bound as the frame buffer after the test. There is no
        // current target if the test never called next or was skipped.
        if (JXFboRenderTarget* target = ring.current()) target->end();
        // The test's programs stand in the process-wide cache under the real effects' names: drop
        // the cache (built-in programs compile again when asked for), so that a later test in the
        // same process compiles the real effects.
        fw::GLProgramState::purgeSharedStates();
        // Comes after the purge because a program state points to its program: a shared state left
        // over would still carry the test's one.
        fw::GLProgramCache::destroyInstance();
    }

    // A ring of `count` targets of size x size pixels.
    void makeRing(int count, unsigned size)
    {
        // The ring ignores a null target, so a creation that failed shows up as a wrong size in
        // the check below.
        for (int i = 0; i < count; ++i) ring.add(JXFboRenderTarget::create(size, size));
        ASSERT_EQ(ring.size(), static_cast<size_t>(count));
    }
    // Moves the ring on and fills the new current target with the colour; with a pixel given,
    // only that pixel.
    void paintNext(float r, float g, float b, int pixelX = -1, int pixelY = -1)
    {
        // next also binds the target's frame buffer, so the clear below lands in it.
        ring.next();
        if (pixelX >= 0) {
            // glClear respects the scissor box, so a box of 1 x 1 limits it to one pixel and the
            // others keep what the target held.
            glEnable(GL_SCISSOR_TEST);
            glScissor(pixelX, pixelY, 1, 1);
        }
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Also runs when no pixel was given, where it changes nothing; a scissor left on would
        // clip later draws.
        glDisable(GL_SCISSOR_TEST);
    }
    // RGBA rows of the target's texture, bottom row first.
    static std::vector<fw::Color4B> pixelsOf(const JXFboRenderTarget* target)
    {
        // One element of four bytes per pixel, as glGetTexImage writes RGBA bytes for the whole
        // texture. Rows are a multiple of four bytes long, so GL's default packing adds no
        // padding.
        std::vector<fw::Color4B> pixels(target->getWidth() * target->getHeight());
        // Binding and unbinding both go through the framework's state cache, which keeps its
        // record in step with GL.
        fw::GL::bindTexture2D(target->getTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        fw::GL::bindTexture2D(0);
        return pixels;
    }
    // Rows follow one another from the bottom, so in a target 8 wide the pixel (7, 7) is element 7
    // * 8 + 7 = 63. Each call reads the whole texture back, which is fine for targets this small.
    static fw::Color4B pixelOf(const JXFboRenderTarget* target, unsigned x, unsigned y)
    {
        return pixelsOf(target)[y * target->getWidth() + x];
    }
    // A running count, so tests take it beforehand and compare differences.
    static size_t drawCount() { return fw::Renderer::getInstance()->getDrawnBatches(); }

    JXFboRenderTargets ring;
    // The frame buffer bound when SetUp ended, expected again once a ring target is ended.
    GLint m_outerFramebuffer = 0;
};

}  // namespace

TEST(FboEffectWeights, KernelOfTheBlurSizeSumsToOne)
{
    const std::vector<float> five = JXGaussianBlurFboEffect::computeWeights(5);
    ASSERT_EQ(five.size(), 5u);
    // Weight i of n lies at i / (n - 1), here in steps of a quarter; weight 0 is the centre and is
    // checked separately.
    const double offsets[] = {0.25, 0.5, 0.75, 1.0};
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(five[i], gaussianWeight(offsets[i - 1], 5), 1e-6) << "weight " << i;
    }
    // The centre takes what the sides leave. The four side weights are about 0.1807, 0.0777,
    // 0.0190 and 0.0027, together 0.2801, so it is 1 - 0.5602 = 0.4398.
    EXPECT_FLOAT_EQ(five[0], 1.0f - 2.0f * (five[1] + five[2] + five[3] + five[4]));

    // One weight is the centre alone; sizes beyond the weight array's ends are held to them.
    struct Case {
        unsigned blurSize;
        size_t weights;
    } cases[] = {{1, 1}, {0, 1}, {64, 64}, {100, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blurSize);
        const std::vector<float> weights = JXGaussianBlurFboEffect::computeWeights(c.blurSize);
        ASSERT_EQ(weights.size(), c.weights);
        // The kernel is symmetric and one half is stored, so the side weights count twice. With a
        // single weight the range is empty and adds 0; the size check above guarantees that
        // begin() + 1 is valid.
        const float sum = weights[0] + 2.0f * std::accumulate(weights.begin() + 1, weights.end(), 0.0f);
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        for (float w : weights) EXPECT_TRUE(std::isfinite(w));
    }
    // Compared exactly: with no side weights nothing is subtracted from 1.
    EXPECT_EQ(JXGaussianBlurFboEffect::computeWeights(1)[0], 1.0f);
}

// Nothing is configured here, so these are the values the constructors give. Both effects start
// disabled and are switched on by a model.
TEST_F(FboEffectsTest, EffectsStartWithTheirOwnValuesAndProgramStates)
{
    JXSimpleFboEffects simple;
    JXGaussianBlurFboEffect blur;
    EXPECT_FALSE(simple.isEnabled());
    EXPECT_EQ(simple.getKernelEffectType(), 0);
    EXPECT_FALSE(simple.getGrayscaleState());
    EXPECT_FLOAT_EQ(simple.getKernelOffset(), 300.0f);
    EXPECT_EQ(simple.getPixelateAmount(), fw::Size(150.0f, 125.0f));
    EXPECT_FALSE(blur.isEnabled());
    EXPECT_EQ(blur.getPasses(), 5u);
    EXPECT_EQ(blur.getBlurSize(), 5u);
    EXPECT_EQ(blur.getHorizontalOffset(), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(blur.getVerticalOffset(), fw::Vec2(1.0f, 1.0f));
    ASSERT_NE(simple.getProgramState(), nullptr);
    ASSERT_NE(blur.getProgramState(), nullptr);
    // The same pointer, not just an equal program: the effect took the one SetUp stored under that
    // name.
    EXPECT_EQ(simple.getProgramState()->getGLProgram(), fw::GLProgramCache::getInstance()->getGLProgram("SimplePostEffect"));
    EXPECT_EQ(blur.getProgramState()->getGLProgram(),
              fw::GLProgramCache::getInstance()->getGLProgram("GaussianBlurPostEffect"));
    // The chain test tells the two classes apart by these ids, so they must differ and agree with
    // the static ones.
    EXPECT_NE(simple.typeId(), blur.typeId());
    EXPECT_EQ(simple.typeId(), JXSimpleFboEffects::staticTypeId());
}

TEST_F(FboEffectsTest, ChainFollowsTheModelsEffectChildren)
{
    enum Kind { Simple, Blur };
    struct Expected {
        Kind kind;
        bool enabled;
    };
    // The chain has one effect per class. Effects with a child come first, in the order of the
    // children, and a class without one follows disabled. A second child of a class adds nothing,
    // and a child that is no effect, such as the timer, is passed over.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JXModel>> children;
        std::vector<Expected> chain;
    } cases[] = {
        {"blur before simple", {blurModel(3, 7), simpleModel(2.0f, true, fw::Vec2(4, 5))}, {{Blur, true}, {Simple, true}}},
        {"two simple effects",
         {simpleModel(2.0f, true, fw::Vec2(4, 5)), simpleModel(9.0f, false, fw::Vec2(8, 8))},
         {{Simple, true}, {Blur, false}}},
        {"no effect children", {JXModelComponentTimer::create()}, {{Simple, false}, {Blur, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = JXModelComponentPostEffects::create();
        for (const auto& child : c.children) model->addChild(child);
        // Setting up the chain works without a scene; nothing is drawn in this test.
        JXFboPostEffectsPass pass(static_cast<JXScreenScene3D*>(nullptr));
        pass.setupEffects(model);
        // Fatal, because the loop indexes the effects by the length of the expected chain.
        ASSERT_EQ(pass.getEffects().size(), c.chain.size());
        for (size_t i = 0; i < c.chain.size(); ++i) {
            const JXBaseFboEffect& effect = *pass.getEffects()[i];
            EXPECT_EQ(effect.typeId(), c.chain[i].kind == Simple ? JXSimpleFboEffects::staticTypeId()
                                                                 : JXGaussianBlurFboEffect::staticTypeId());
            EXPECT_EQ(effect.isEnabled(), c.chain[i].enabled) << "effect " << i;
        }
        // Configured from the first child of its class.
        for (const auto& effect : pass.getEffects()) {
            // A disabled effect had no child to take values from, so the numbers below do not
            // apply to it.
            if (!effect->isEnabled()) continue;
            if (const auto* simple = dynamic_cast<const JXSimpleFboEffects*>(effect.get())) {
                // In the case with two simple children the second holds 9 and (8, 8), so this
                // fails if the last child wins.
                EXPECT_FLOAT_EQ(simple->getKernelOffset(), 2.0f);
                EXPECT_TRUE(simple->getGrayscaleState());
                EXPECT_EQ(simple->getPixelateAmount(), fw::Size(4.0f, 5.0f));
                EXPECT_EQ(simple->getKernelEffectType(), 0);
            } else if (const auto* blur = dynamic_cast<const JXGaussianBlurFboEffect*>(effect.get())) {
                EXPECT_EQ(blur->getPasses(), 3u);
                EXPECT_EQ(blur->getBlurSize(), 7u);
                EXPECT_EQ(blur->getHorizontalOffset(), fw::Vec2(2.0f, 3.0f));
                // Still the starting value, as blurModel sets no vertical offset.
                EXPECT_EQ(blur->getVerticalOffset(), fw::Vec2(1.0f, 1.0f));
            }
        }
    }
}

TEST_F(FboEffectsTest, LaterSetupsReuseTheEffectsAndDisableSwitchesAllOff)
{
    auto model = JXModelComponentPostEffects::create();
    model->addChild(simpleModel(1.0f, false, fw::Vec2()));
    model->addChild(blurModel(1, 3));
    JXFboPostEffectsPass pass(static_cast<JXScreenScene3D*>(nullptr));
    EXPECT_NE(pass.typeId(), 0);
    EXPECT_EQ(pass.typeId(), JXFboPostEffectsPass::staticTypeId());
    pass.setupEffects(model);
    // Plain pointers into the chain, usable after the next setup only because the pass keeps the
    // same effect objects.
    const JXBaseFboEffect* simple = pass.getEffects()[0].get();
    const JXBaseFboEffect* blur = pass.getEffects()[1].get();

    auto blurOnly = JXModelComponentPostEffects::create();
    blurOnly->addChild(blurModel(2, 0));
    pass.setupEffects(blurOnly);
    ASSERT_EQ(pass.getEffects().size(), 2u);
    // The blur was second and moves to the front, as it now has a child; the simple effect has
    // none and goes behind it, disabled.
    EXPECT_EQ(pass.getEffects()[0].get(), blur);
    EXPECT_EQ(pass.getEffects()[1].get(), simple);
    EXPECT_TRUE(blur->isEnabled());
    EXPECT_FALSE(simple->isEnabled());
    EXPECT_EQ(static_cast<const JXGaussianBlurFboEffect*>(blur)->getBlurSize(), 1u);  // 0 held to 1

    pass.disableEffects();
    for (const auto& effect : pass.getEffects()) EXPECT_FALSE(effect->isEnabled());

    // Changes the model in place. The setup reads the attributes again, switches the blur back on
    // after disableEffects and holds 100 to 64.
    blurOnly->getChildren()[0]->getAttribute<JXAttributeUInt>("Blur Size")->setValue(100u);
    pass.setupEffects(blurOnly);
    EXPECT_EQ(static_cast<const JXGaussianBlurFboEffect*>(blur)->getBlurSize(), 64u);
}

TEST_F(FboEffectsTest, RingBeginsTheNextTargetAndWrapsAround)
{
    EXPECT_EQ(ring.next(), nullptr);  // empty
    makeRing(3, 4);
    // Adding targets makes none of them current; the first next does.
    EXPECT_EQ(ring.current(), nullptr);
    // Three targets, so the fourth step comes back to index 0.
    const std::vector<size_t> expected = {0, 1, 2, 0, 1};
    for (size_t index : expected) {
        JXFboRenderTarget* target = ring.next();
        ASSERT_EQ(target, ring.at(index));
        EXPECT_EQ(ring.current(), target);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), target->getFramebuffer());
        // Elements 2 and 3 are the width and height: next sets the viewport to the target's 4 x 4
        // pixels as well as binding it.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 4);
        EXPECT_EQ(viewport[3], 4);
    }
    // Every step ended the target before: ending the last one comes back to the outer frame buffer.
    ring.current()->end();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, m_outerFramebuffer);
    // TearDown ends the current target, so one is begun again here.
    ring.next();
}

TEST_F(FboEffectsTest, TargetsOfNoSizeAreRefused)
{
    EXPECT_EQ(JXFboRenderTarget::create(0, 4), nullptr);
    EXPECT_EQ(JXFboRenderTarget::create(4, 0), nullptr);
    // 1u << 20 is a width of 1048576 pixels, refused in the same way as a side of zero.
    EXPECT_EQ(JXFboRenderTarget::create(1u << 20, 4), nullptr);
    // A null target is ignored, which is what the size check in makeRing relies on.
    ring.add(nullptr);
    EXPECT_EQ(ring.size(), 0u);
}

TEST_F(FboEffectsTest, NoCurrentTargetOrNoPassesDrawNothing)
{
    JXSimpleFboEffects simple;
    JXGaussianBlurFboEffect blur;
    // The one baseline for the counts below, so the last two differences add up: 2 for the blur,
    // then 3 with the simple effect.
    const size_t before = drawCount();
    simple.apply(ring);  // empty ring
    blur.apply(ring);
    makeRing(2, 4);
    simple.apply(ring);  // targets, none current yet
    blur.apply(ring);
    EXPECT_EQ(ring.current(), nullptr);

    paintNext(1, 0, 0);
    // With no passes the blur must also leave the ring where it is, as the next effect reads the
    // current target.
    blur.configure(blurModel(0, 5));
    blur.apply(ring);
    EXPECT_EQ(ring.current(), ring.at(0));
    // paintNext clears through GL directly, so it does not add to the renderer's count.
    EXPECT_EQ(drawCount(), before);

    // One blur pass draws twice, the simple effect once.
    blur.configure(blurModel(1, 5));
    // A pass is a horizontal and a vertical draw. Each moves the ring on by one, so with two
    // targets the result is back in the first.
    blur.apply(ring);
    EXPECT_EQ(drawCount(), before + 2);
    simple.apply(ring);
    EXPECT_EQ(drawCount(), before + 3);
}

TEST_F(FboEffectsTest, SimpleEffectTurnsAColouredTargetGrey)
{
    makeRing(2, 8);
    JXSimpleFboEffects simple;
    // Pure red comes out as grey 76 of 255, about 0.3 of the full level; without grayscale it
    // passes through unchanged.
    struct Case {
        bool grayscale;
        fw::Color4B expected;
    } cases[] = {{true, fw::Color4B(76, 76, 76, 255)}, {false, fw::Color4B(255, 0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grayscale);
        simple.configure(simpleModel(1.0f, c.grayscale, fw::Vec2(1, 1)));
        // In the second round the ring wraps: the first target is painted again and the effect
        // draws into the second, which still holds the grey of the first round. Red there proves a
        // new draw.
        paintNext(1, 0, 0);
        const JXFboRenderTarget* source = ring.current();
        simple.apply(ring);
        // Fatal, since without a step of the ring the pixels read below would be those of the
        // source.
        ASSERT_NE(ring.current(), source);
        EXPECT_TRUE(fwtest::colorNear(pixelOf(ring.current(), 0, 0), c.expected));
        // The opposite corner shows that the draw covers the whole target.
        EXPECT_TRUE(fwtest::colorNear(pixelOf(ring.current(), 7, 7), c.expected));
    }
}

TEST_F(FboEffectsTest, BlurPassSpreadsAPixelAcrossThenDown)
{
    // Three weights reach two pixels to either side of the centre at 4, so the spread covers 2 to
    // 6 and stays inside 0 to 8.
    makeRing(2, 9);
    paintNext(0, 0, 0);
    // Adds the white pixel by hand: a second paintNext would move on to the other target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(4, 4, 1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    JXGaussianBlurFboEffect blur;
    auto model = blurModel(1, 3);
    // Replaces the (2, 3) of blurModel, so that neighbouring samples lie one pixel apart and the
    // weights fall on whole pixels.
    model->getAttribute<JXAttributePoint>("Horizontal Offset")->setValue(fw::Vec2(1.0f, 1.0f));
    blur.configure(model);
    blur.apply(ring);

    // With side offsets of 0.5 and 1 the weights are about 0.732, 0.130 and 0.004, so the row
    // reads about 187 in the middle, then 33 and 1.
    const std::vector<float> w = JXGaussianBlurFboEffect::computeWeights(3);
    const auto level = [](double v) { return static_cast<uint8_t>(std::lround(v * 255.0)); };
    const auto grey = [](uint8_t v) { return fw::Color4B(v, v, v, 255); };
    const auto black = fw::Color4B(0, 0, 0, 255);

    // The horizontal draw went into the other target: spread along the row only.
    const JXFboRenderTarget* across = ring.at(1);
    EXPECT_TRUE(fwtest::colorNear(pixelOf(across, 4, 4), grey(level(w[0]))));
    for (unsigned x : {3u, 5u}) EXPECT_TRUE(fwtest::colorNear(pixelOf(across, x, 4), grey(level(w[1])))) << x;
    for (unsigned x : {2u, 6u}) EXPECT_TRUE(fwtest::colorNear(pixelOf(across, x, 4), grey(level(w[2])))) << x;
    // Black above and below the centre shows that the first draw did not blur downwards.
    for (unsigned y : {3u, 5u}) EXPECT_TRUE(fwtest::colorNear(pixelOf(across, 4, y), black)) << y;

    // The vertical draw came back into the first target, which is now current.
    const JXFboRenderTarget* down = ring.current();
    ASSERT_EQ(down, ring.at(0));
    // The vertical draw weights the row again, so a pixel gets the product of its two weights: in
    // the centre about 0.732 * 0.732 = 0.536, or level 137.
    EXPECT_TRUE(fwtest::colorNear(pixelOf(down, 4, 4), grey(level(w[0] * w[0]))));
    // The first element names std::pair so that the type of the list can be deduced; the plain
    // braces after it follow that type.
    for (auto [x, y] : {std::pair{3u, 4u}, {5u, 4u}, {4u, 3u}, {4u, 5u}}) {
        EXPECT_TRUE(fwtest::colorNear(pixelOf(down, x, y), grey(level(w[0] * w[1])))) << x << "," << y;
    }
    // A diagonal neighbour gets light only if both draws took effect, the second reading the
    // first's result: about 0.130 * 0.130, or level 4.
    for (auto [x, y] : {std::pair{3u, 3u}, {5u, 5u}, {3u, 5u}, {5u, 3u}}) {
        EXPECT_TRUE(fwtest::colorNear(pixelOf(down, x, y), grey(level(w[1] * w[1])))) << x << "," << y;
    }
    // The corner is four pixels from the centre in both directions, beyond the reach of two.
    EXPECT_TRUE(fwtest::colorNear(pixelOf(down, 0, 0), black));
}
