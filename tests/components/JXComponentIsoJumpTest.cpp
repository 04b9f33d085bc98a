// The iso-jump component on 2D asset objects: the arc its nodes draw with the default settings,
// jumps in the air, continuous jumps, the animation frame that follows the vertical velocity,
// death in the air and the settings that never let it jump.
#include "components/fixtures/JXGameplayOwnerFixture.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXComponentIsoJump.h"
#include "JXModelComponentIsoJump.h"
#include "JXModelSpriteContainer.h"
#include "JXPAnimationObject.h"
#include "JXPObjectImage.h"
#include "scene/Sprite.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using namespace gameplaytest;

// The event string ties the jump to the control named "Jump", which the fixture presses. A null
// animation is allowed and gives a component that cannot jump; attributes not set here keep their
// defaults.
std::shared_ptr<JXModelComponentIsoJump> jumpModel(const std::shared_ptr<JXModelAnimation>& animation = animationOf(1))
{
    auto model = JXModelComponentIsoJump::create();
    model->getAttribute<JXAttributeStringList>("Event")->setValue("kButton-Jump-0", true);
    model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation, true);
    return model;
}

// The caller names the attribute class, and the value type is deduced from the argument. The class
// has to match the one the model holds under that name.
template <class Attribute, class Value>
void setJumpAttribute(const std::shared_ptr<JXModelComponentIsoJump>& model, const char* name, Value value)
{
    model->getAttribute<Attribute>(name)->setValue(value, true);
}

class IsoJumpTest : public GameplayTest {
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        jumpControl = control("Jump");
    }
    fw::Node* jumpControl = nullptr;
};

TEST_F(IsoJumpTest, WithTheDefaultsTheNodesRiseSlowAfterTheJumpTimeoutAndSnapBackWhenTheDurationPasses)
{
    TestAsset* object = owner({jumpModel()});
    auto* jump = first<JXComponentIsoJump>(object);
    JXPAnimationObject* node = jump->getJumpNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getLocalZOrder(), object->getLocalZOrder() + 500);
    // A second, plain node on the owner shows that the jump lifts the owner's other animation
    // objects along with its own node.
    fw::Node* extra = fw::Node::create();
    object->addAnimationObject(extra);
    const b2Vec2 bodyAt = object->getBody()->GetPosition();

    press(jumpControl);
    std::vector<float> heights;
    int landedIn = 0;
    // The press alone moves nothing; the jump starts in the first update after it. The bound of 60
    // only stops a jump that never lands.
    for (int update = 1; update <= 60 && !landedIn; ++update) {
        object->update(kFrame);
        if (!jump->isJumping()) {
            landedIn = update;
        } else {
            heights.push_back(node->getPositionY());
            EXPECT_FLOAT_EQ(extra->getPositionY(), node->getPositionY()) << update;
            EXPECT_EQ(object->getCurrentStateAnimation(), node);
        }
    }
    // 45 updates of 1/60 s make 0.75 s, and the 46th goes past it. Landing needs the time to
    // exceed the duration, and the landing update records no height.
    EXPECT_EQ(landedIn, 46);
    ASSERT_EQ(heights.size(), 45u);
    // 50 points a second while the jump time is within 0.25 s, then 100 points a second less
    // each second.
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(heights[i], 50.0f * (i + 1) * kFrame, 1e-3f) << i;
    // Each value compares two neighbouring steps, so it reaches back two heights. Starting at 17
    // keeps out the pairs that straddle the change from constant speed to slowing.
    for (std::size_t i = 17; i < heights.size(); ++i) {
        const float slowing = (heights[i] - heights[i - 1]) - (heights[i - 1] - heights[i - 2]);
        EXPECT_NEAR(slowing, -100.0f * kFrame * kFrame, 1e-3f) << i;
    }
    // About 13 points come from the steps at 50 points a second, and about 13 more while the speed
    // falls towards 0. The duration therefore ends the jump near the top of the arc, and the node
    // snaps back from there instead of falling.
    EXPECT_NEAR(heights.back(), 26.0f, 1.0f);
    EXPECT_EQ(node->getPosition(), fw::Vec2(0, 0));
    EXPECT_EQ(extra->getPosition(), fw::Vec2(0, 0));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    EXPECT_TRUE(object->isEnabled());
    EXPECT_EQ(object->getState(), 0);
    EXPECT_EQ(object->getBody()->GetPosition(), bodyAt) << "the body never moved";
    EXPECT_TRUE(jump->isActive()) << "active until the update after the landing";
    object->update(kFrame);
    EXPECT_FALSE(jump->isActive());
}

TEST_F(IsoJumpTest, JumpCountAllowsJumpsInTheAirWithTheDoubleJumpSoundAndStartsOverAfterLanding)
{
    auto model = jumpModel();
    setJumpAttribute<JXAttributeFloat>(model, "Jump Count", 2.0f);
    auto jumpSound = tone(11);
    auto doubleSound = tone(12);
    setJumpAttribute<JXAttributeSound>(model, "Jump Sound", jumpSound);
    setJumpAttribute<JXAttributeSound>(model, "Double Jump Sound", doubleSound);
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);

    press(jumpControl);
    object->update(kFrame);
    // getJumps counts the jumps since the last landing: 1 here, 2 after the press in the air,
    // still 2 after the refused one, and 1 again after landing.
    EXPECT_EQ(jump->getJumps(), 1);
    EXPECT_EQ(playing(jumpSound), 1);
    EXPECT_EQ(playing(doubleSound), 0);
    // Six updates in all are about 0.1 s, far from the end of the jump, so the next press arrives
    // in the air.
    for (int i = 0; i < 5; ++i) object->update(kFrame);
    press(jumpControl);
    object->update(kFrame);
    EXPECT_EQ(jump->getJumps(), 2);
    EXPECT_EQ(playing(doubleSound), 1);
    press(jumpControl);
    object->update(kFrame);
    EXPECT_EQ(jump->getJumps(), 2) << "a third jump is one too many";

    for (int i = 0; i < 120 && jump->isJumping(); ++i) object->update(kFrame);
    ASSERT_FALSE(jump->isJumping());
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr) << "one entry taken off per jump";
    EXPECT_EQ(playing(jumpSound) + playing(doubleSound), 0) << "landing stops both sounds";
    // A jump from the ground counts as a first jump again and plays the plain sound, not the
    // double-jump one.
    press(jumpControl);
    object->update(kFrame);
    EXPECT_EQ(jump->getJumps(), 1);
    EXPECT_EQ(playing(jumpSound), 1);
}

// The first jump moves in its take-off update, so its seventh moving update is number 7 and it
// takes off again in 8. That jump moves from 9, lands in 15 and is followed by the take-off in 16.
TEST_F(IsoJumpTest, HeldWithContinuousJumpItJumpsAgainInTheFirstUpdateAfterEachLanding)
{
    auto model = jumpModel();
    setJumpAttribute<JXAttributeBool>(model, "Continuous Jump", true);
    setJumpAttribute<JXAttributeFloat>(model, "Jump Duration", 0.1f);
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);
    press(jumpControl);
    std::vector<int> takeOffs;
    bool wasJumping = false;
    for (int update = 1; update <= 25; ++update) {
        // The third jump is in the air at this point. Still held, the control would give another
        // take-off in update 24, inside the loop; letting go must prevent it.
        if (update == 17) release(jumpControl);
        object->update(kFrame);
        // A landing and the next take-off fall in different updates, so isJumping reads false at
        // least once between two jumps and this edge check misses none.
        if (jump->isJumping() && !wasJumping) takeOffs.push_back(update);
        wasJumping = jump->isJumping();
    }
    // The air time passes 0.1 s in the seventh update in the air; a jump after a landing moves
    // from the update after its take-off.
    EXPECT_EQ(takeOffs, (std::vector<int>{1, 8, 16}));
}

TEST_F(IsoJumpTest, OnReleaseItJumpsWhenTheControlIsLetGoAndOtherControlsDoNothing)
{
    auto model = jumpModel();
    // With this set, the press by itself must leave the object on the ground, and the release that
    // follows starts the jump in the next update.
    setJumpAttribute<JXAttributeBool>(model, "Activate On Release", true);
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);
    press(control("Other"));
    release(control("Other"));
    press(jumpControl);
    object->update(kFrame);
    EXPECT_FALSE(jump->isJumping());
    release(jumpControl);
    object->update(kFrame);
    EXPECT_TRUE(jump->isJumping());
}

TEST_F(IsoJumpTest, DeathInTheAirRaisesTheBodyByTheDrawnHeight)
{
    auto model = jumpModel();
    model->getAttribute<JXAttributeAnimation>("Ground")->setValue(animationOf(1), true);
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);
    // Unlike the jump node, the ground node is a child of the owner from the start; it is shown
    // during the jump and hidden when the jump ends.
    JXPAnimationObject* ground = jump->getGroundNode();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getParent(), object);
    press(jumpControl);
    // Twenty updates are a third of a second: past the constant rise but before the top, at
    // roughly 16 points, so there is a clear height to hand over.
    for (int i = 0; i < 20; ++i) object->update(kFrame);
    EXPECT_TRUE(ground->isVisible());
    const float height = jump->getJumpNode()->getPositionY();
    ASSERT_GT(height, 10.0f);
    const b2Vec2 bodyAt = object->getBody()->GetPosition();
    const float nodeY = object->getPositionY();

    // The jump ends inside this call: the checks below run with no update in between.
    object->setState(JXPObject::kStateDead);
    EXPECT_FALSE(jump->isJumping());
    // The drawn height becomes real height: the nodes go back to 0 while the owner rises by as
    // much, so the picture stays where it was in the air. The body counts 0.05 units to a point,
    // so 16 points would raise it by 0.8.
    EXPECT_NEAR(object->getBody()->GetPosition().y, bodyAt.y + height * 0.05f, 1e-5f);
    EXPECT_NEAR(object->getPositionY(), nodeY + height, 1e-4f);
    EXPECT_EQ(jump->getJumpNode()->getPosition(), fw::Vec2(0, 0));
    EXPECT_FALSE(jump->getJumpNode()->isVisible());
    EXPECT_FALSE(ground->isVisible());
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    press(jumpControl);
    object->update(kFrame);
    EXPECT_FALSE(jump->isJumping()) << "the dead do not jump";
}

TEST_F(IsoJumpTest, SettingsThatGiveNoJumpRunWithoutFailure)
{
    struct Case {
        const char* name;
        std::shared_ptr<JXModelAnimation> animation;
        float count;
    };
    // Each case takes away one thing a jump needs: the animation, the objects in it, or the
    // permitted number of jumps.
    const Case cases[] = {
        {"no animation", nullptr, 1.0f},
        {"an animation without objects", animationOf(0), 1.0f},
        {"jump count 0", animationOf(1), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = jumpModel(c.animation);
        setJumpAttribute<JXAttributeFloat>(model, "Jump Count", c.count);
        TestAsset* object = owner({model});
        auto* jump = first<JXComponentIsoJump>(object);
        press(jumpControl);
        object->update(kFrame);
        EXPECT_FALSE(jump->isJumping());
        // Landing without a jump under way must change nothing that matters to the owner, which
        // stays enabled.
        jump->land();
        EXPECT_TRUE(object->isEnabled());
        discard(object);
    }
}

class IsoJumpFrames : public IsoJumpTest {
protected:
    // One image of eight pictures, lasting eight frames at 30 a second.
    std::shared_ptr<JXModelAnimation> eightFrames()
    {
        // The first picture's container collects the sprites of seven more, giving indexes 0 to 7.
        // It is kept in the fixture because shownFrame compares against its sprite frames.
        container = uitest::makePicture(dir, 800, fw::Color4B(255, 0, 0, 255));
        for (int i = 1; i < 8; ++i) {
            container->addChild(uitest::makePicture(dir, 800 + i, fw::Color4B(0, 0, 255, 255))->getSprites()[0], true);
        }
        auto image = JXModelObjectImage::create();
        image->getAttribute<JXAttributeSprite>("Image")->setValue(container, true);
        // The animation starts without objects, so the image added below is object 0. The extra
        // millisecond keeps the float length from coming out just under eight frames.
        auto animation = animationOf(0, 8.0f / 30.0f + 0.001f);
        animation->addChild(image);
        return animation;
    }
    // The picture index the image shows; -1 for none of them.
    int shownFrame(JXPAnimationObject* node) const
    {
        // Call eightFrames first, since the container is empty until then. Frames are matched by
        // pointer, not by colour: seven of the eight pictures look alike.
        auto* image = dynamic_cast<JXPObjectImage*>(node->getObjectNode(0));
        for (int i = 0; i < 8; ++i) {
            if (image && image->getSprite() && image->getSprite()->getSpriteFrame() == container->getSpriteFrame(i)) {
                return i;
            }
        }
        return -1;
    }

    fwtest::TempDir dir;
    std::shared_ptr<JXModelSpriteContainer> container;
};

TEST_F(IsoJumpFrames, TheFrameFollowsTheVerticalVelocityFromTakeOffToFallingAtThatSpeed)
{
    auto model = jumpModel(eightFrames());
    setJumpAttribute<JXAttributeBool>(model, "Syncronize Animation", true);
    // Three seconds let the node come all the way down by itself. A jump of 0.75 s would end near
    // the top, around frame 4, and never show the falling frames.
    setJumpAttribute<JXAttributeFloat>(model, "Jump Duration", 3.0f);
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);
    press(jumpControl);
    std::vector<int> frames;
    while (frames.size() < 200) {
        object->update(kFrame);
        if (!jump->isJumping()) break;
        frames.push_back(shownFrame(jump->getJumpNode()));
    }
    ASSERT_GT(frames.size(), 60u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)], 0) << "rising at take-off speed";
    // After 0.5 s of gravity the node stands still (frame 4); after 1 s it falls at take-off speed
    // (frame 8, which the image shows as 0).
    EXPECT_EQ(frames[15 + 30], 4);
    // Index 15 is the last update at full rising speed, 50 points a second. Thirty updates later
    // the speed is 0, halfway through the eight frames; 59 updates later it is about -48, or
    // 98/100 of 8 = 7.87, shown as 7. One update more gives frame 8, which shows as 0 and would
    // break the order, so the checks stop here.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.begin() + 15 + 59));
    EXPECT_EQ(frames[15 + 59], 7);
}

// 3e38 is still a finite float (the limit is about 3.4e38), but the span from rising to falling at
// that speed is 6e38 and is not. No frame can be set from such a result, so the image must stay on
// picture 0 in every update.
TEST_F(IsoJumpFrames, ATakeOffSpeedWhoseFrameIsNotANumberSetsNoneAndTheJumpStillEnds)
{
    auto model = jumpModel(eightFrames());
    setJumpAttribute<JXAttributeBool>(model, "Syncronize Animation", true);
    // So large a take-off speed that the frame formula overflows (a speed of 0 never leaves the
    // ground: the node stands at height 0 and lands in the update of the take-off).
    setJumpAttribute<JXAttributePoint>(model, "Jump Velocity", fw::Vec2(0.0f, 3e38f));
    TestAsset* object = owner({model});
    auto* jump = first<JXComponentIsoJump>(object);
    press(jumpControl);
    int updates = 0;
    // The first pass runs unconditionally, because the jump only starts in the first update after
    // the press. The pass that lands is counted too, which gives the same 46 as with the default
    // speed.
    for (; updates < 100 && (updates == 0 || jump->isJumping()); ++updates) {
        object->update(kFrame);
        EXPECT_EQ(shownFrame(jump->getJumpNode()), 0);
    }
    EXPECT_EQ(updates, 46) << "the jump duration ends it";
}

}  // namespace
