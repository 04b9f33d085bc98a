// The game field's screen effects and its draw passes: the white flash fading out and its pixels,
// the shake of the whole screen layer, both frozen by a pause, and the extra visit into each water
// mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "JXNoise.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectAssetMirror.h"
#include "JXPScreenUi.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "renderer/Renderer.h"
#include "scene/Sprite.h"

namespace {

using fieldtest::GameFieldTest;
using fieldtest::kFrame;

class Effects : public GameFieldTest {};

}  // namespace

TEST_F(Effects, AFlashFadesOutOverItsDurationInWholeSteps)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    field->setFlash(0.5f);
    std::vector<int> opacity;
    for (int i = 0; i < 34; ++i) {
        frames(1);
        opacity.push_back(field->getFlashSprite()->getOpacity());
    }
    EXPECT_EQ(opacity[0], 255);
    EXPECT_EQ(opacity[29], 8) << "1/60 left of 0.5: 8.5, kept whole";
    EXPECT_TRUE(std::is_sorted(opacity.rbegin(), opacity.rend()));
    EXPECT_EQ(std::vector<int>(opacity.begin() + 30, opacity.end()), std::vector<int>(4, 0))
        << "30 frames take the time just below 0";

    field->setFlash(0.5f);
    frames(2);
    field->setFlash(0.0f);
    EXPECT_EQ(field->getFlashSprite()->getOpacity(), 0) << "a flash of 0 switches it off at once";
}

// The flash keeps its look over the field's black background: white at its start, half grey
// halfway, gone at its end. While it shows nothing it is not drawn at all.
TEST_F(Effects, AFlashShowsOverTheFieldAndAnIdleOneDrawsNothing)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    fw::Sprite* flash = field->getFlashSprite();
    // The colour shown; the frame's alpha channel keeps what the blending wrote, which is not seen.
    const auto centre = [] {
        fw::Color4B pixel = fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), 568, 320);
        pixel.a = 255;
        return pixel;
    };
    const fw::Color4B black(0, 0, 0, 255);
    frames(1);
    const std::size_t idleDraws = renderer->getDrawnBatches();
    EXPECT_FALSE(flash->isVisible());
    EXPECT_TRUE(fwtest::colorNear(centre(), black, 2));

    field->setFlash(1.0f);
    frames(1);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(renderer->getDrawnBatches(), idleDraws + 1);
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(255, 255, 255, 255), 2)) << "full white at the start";
    frames(30);
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(127, 127, 127, 255), 3)) << "half way";
    frames(30);
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(renderer->getDrawnBatches(), idleDraws) << "an ended flash is not drawn";
    EXPECT_TRUE(fwtest::colorNear(centre(), black, 2));

    field->setFlash(1.0f);
    frames(2);
    field->setFlash(0.0f);
    EXPECT_FALSE(flash->isVisible()) << "a flash of 0 switches it off at once";
}

// The offset is noise scaled by 70 points while more than a second is left, then by the time left.
TEST_F(Effects, AShakeFadesDuringItsLastSecondAndStaysWhereItEnds)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    field->setShake(2.0f);
    float left = 2.0f;
    fw::Vec2 last;
    for (int i = 0; i < 125; ++i) {
        const double noiseX = noise1(static_cast<double>((left + 200.0f) * 16.0f));
        frames(1);
        if (left > 0.0f) {
            const double amplitude = 70.0 * std::min(1.0, static_cast<double>(left));
            EXPECT_NEAR(field->getPosition().x, noiseX * amplitude, 1e-3) << "frame " << i;
            last = field->getPosition();
        }
        left -= kFrame;
    }
    EXPECT_EQ(field->getPosition(), last) << "the last shake frame's offset stays";
    EXPECT_LE(std::fabs(last.x), 70.0f * 2.0f * kFrame);
    field->setShake(0.0f);
    EXPECT_EQ(field->getPosition(), fw::Vec2(0.0f, 0.0f));
}

TEST_F(Effects, APauseFreezesFlashAndShake)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    field->setFlash(1.0f);
    field->setShake(1.0f);
    frames(10);
    const int opacity = field->getFlashSprite()->getOpacity();
    const fw::Vec2 offset = field->getPosition();
    field->setPaused(true);
    frames(10);
    EXPECT_EQ(field->getFlashSprite()->getOpacity(), opacity);
    EXPECT_EQ(field->getPosition(), offset);
    field->setPaused(false);
    frames(1);
    EXPECT_LT(field->getFlashSprite()->getOpacity(), opacity);
    EXPECT_NE(field->getPosition(), offset);
}

namespace {

// Counts how often the field is drawn.
class VisitCounter : public fw::Node {
public:
    static VisitCounter* create()
    {
        auto* node = new VisitCounter();
        node->init();
        node->autorelease();
        return node;
    }
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override
    {
        ++visits;
        fw::Node::visit(renderer, parentTransform, parentFlags);
    }
    int visits = 0;
};

// Records each capture: the mirror's name, whether the HUD showed, and the field's draws so far.
class RecordingMirror : public JXPObjectAssetMirror {
public:
    RecordingMirror(std::string name, std::vector<std::string>& log, const JXPScreenScene* field,
                    const VisitCounter* counter)
        : JXPObjectAssetMirror(nullptr), name(std::move(name)), log(log), field(field), counter(counter)
    {
        autorelease();
    }
    bool canCapture() override { return true; }
    void beginCapture() override { log.push_back(entry("begin")); }
    void endCapture() override { log.push_back(entry("end")); }

private:
    std::string entry(const char* step) const
    {
        const bool hud = field->getUiLayer() && field->getUiLayer()->isVisible();
        return name + " " + step + (hud ? " hud" : " -") + " " + std::to_string(counter->visits);
    }
    std::string name;
    std::vector<std::string>& log;
    const JXPScreenScene* field;
    const VisitCounter* counter;
};

}  // namespace

TEST_F(Effects, EachMirrorCapturesOneDrawOfTheFieldWithoutTheHud)
{
    addHud();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getUiLayer(), nullptr);
    VisitCounter* counter = VisitCounter::create();
    field->addChild(counter);
    std::vector<std::string> log;
    for (const char* name : {"first", "second"}) {
        auto* mirror = new RecordingMirror(name, log, field, counter);
        field->getGameLayer()->addChild(mirror);
        field->addMirror(mirror);
    }
    frames(1);
    // The scene draws once per camera (the field's and the HUD's); each draw captures alike.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"first begin - 1", "first end - 2", "second begin - 2", "second end - 3"}));
    EXPECT_TRUE(field->getUiLayer()->isVisible());

    log.clear();
    field->getUiLayer()->setVisible(false);
    frames(1);
    EXPECT_EQ(log.size(), 8u);
    EXPECT_FALSE(field->getUiLayer()->isVisible()) << "a hidden HUD stays hidden";
}
