// The keyframe animation component: its sub-scene targets, the start rule, "Play" and "Stop", and
// when "End" goes out (early by the transition time, at the end, again on a stop).
#include "components/fixtures/JXSubSceneSupport.h"

#include "JXAttributeFloat.h"
#include "JXAttributeKeyframeAnimation.h"
#include "JXComponentKeyframeAnimation.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "actions/ActionInterval.h"
#include "fixtures/JXRecordingComponent.h"

#include <algorithm>

using namespace subscenetest;

namespace {

class KeyframeAnimationTest : public SubSceneTest {
protected:
    void SetUp() override
    {
        SubSceneTest::SetUp();
        if (IsSkipped()) return;
        walk = tipTurn(1, 0, 90, 2.0f);
        keyframeModel->getAttribute<JXAttributeKeyframeAnimation>("Animation")->setValue(walk);
        keyframeModel->getAttribute("Self")->connect(subSceneModel->getAttribute("Animation"));
        asset->addChild(keyframeModel);
        auto* end = new JXAttributeBool("End", receiverModel.get());
        end->setConnectionType(JXBaseAttribute::kConnectionInput, true);
        keyframeModel->getAttribute("End")->connect(end);
        asset->addChild(receiverModel);
    }

    void set(const char* name, float value) { keyframeModel->getAttribute<JXAttributeFloat>(name)->setValue(value); }
    void set(const char* name, bool value) { keyframeModel->getAttribute<JXAttributeBool>(name)->setValue(value); }
    JXComponentKeyframeAnimation* keyframe() const { return runtime<JXComponentKeyframeAnimation>(keyframeModel); }
    void signal(const char* port, bool value) { keyframe()->onBoolSignal(nullptr, keyframeModel->getAttribute(port), value); }
    // "End" signals the receiver got so far.
    int ends() const
    {
        const auto* receiver = runtime<JXRecordingComponent>(receiverModel);
        const auto& calls = receiver->getRecordedCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "bool End true"));
    }

    std::shared_ptr<JXModelKeyframeAnimation> walk;
    std::shared_ptr<JXModelComponentKeyframeAnimation> keyframeModel = JXModelComponentKeyframeAnimation::create();
    std::shared_ptr<JXRecordingModel> receiverModel = JXRecordingModel::create();
};

}  // namespace

// A 2 s animation with a transition time of 0.3 s: "End" once, in the first update in which 0.3 s
// or less remain, and not again when the animation finishes.
TEST_F(KeyframeAnimationTest, EarlyEndOnceByTheTransitionTime)
{
    set("Transition Time", 0.3f);
    show();
    frames();
    signal("Play", true);
    fw::ActionInterval* action = keyframe()->getAction();
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(fw::Animate3D::getTransitionTime(), 0.3f);
    action->retain();
    float lastLeft = action->getDuration();
    int frame = 0;
    while (ends() == 0 && frame++ < 200) {
        lastLeft = action->getDuration() - action->getElapsed();
        frames();
    }
    const float left = action->getDuration() - action->getElapsed();
    EXPECT_LE(left, 0.3f);
    EXPECT_GT(lastLeft, 0.3f);
    EXPECT_TRUE(keyframe()->isEndSent());
    while (!action->isDone() && frame++ < 200) frames();
    frames(3);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(keyframe()->getAction(), nullptr);
    action->release();
}

// With no transition time "End" comes in the update in which the action reports done.
TEST_F(KeyframeAnimationTest, EndWhenDoneWithoutTransitionTime)
{
    set("Transition Time", 0.0f);
    show();
    frames();
    signal("Play", true);
    fw::ActionInterval* action = keyframe()->getAction();
    ASSERT_NE(action, nullptr);
    action->retain();
    int frame = 0;
    while (!action->isDone() && frame++ < 200) {
        EXPECT_EQ(ends(), 0);
        frames();
    }
    EXPECT_EQ(ends(), 1);
    frames(3);
    EXPECT_EQ(ends(), 1);
    action->release();
}

// "Stop" stops the sub-scene's animation and sends "End", also after the early one; "Play" false
// does nothing and "Stop" false stops; "Play" during the animation restarts it and allows a new
// "End".
TEST_F(KeyframeAnimationTest, PlayAndStopSignals)
{
    set("Transition Time", 1.9f);
    show();
    frames();
    JXComponentSubScene* target = subSceneComponent();
    signal("Play", false);
    EXPECT_FALSE(target->isAnimationPlaying(walk));
    EXPECT_EQ(keyframe()->getAction(), nullptr);

    signal("Play", true);
    EXPECT_TRUE(target->isAnimationPlaying(walk));
    EXPECT_FLOAT_EQ(target->getAnimationSpeed(walk), 1.0f);
    frames(10);
    EXPECT_EQ(ends(), 1);  // early: 1.9 s of 2 s
    signal("Stop", true);
    EXPECT_FALSE(target->isAnimationPlaying(walk));
    EXPECT_EQ(ends(), 2);
    EXPECT_EQ(keyframe()->getAction(), nullptr);
    signal("Stop", true);  // nothing held: nothing sent
    EXPECT_EQ(ends(), 2);

    set("Speed", 2.0f);
    signal("Play", true);
    frames(10);
    EXPECT_EQ(ends(), 3);
    EXPECT_FLOAT_EQ(target->getAnimationSpeed(walk), 2.0f);
    fw::ActionInterval* action = keyframe()->getAction();
    signal("Play", true);
    EXPECT_EQ(keyframe()->getAction(), action);
    EXPECT_FLOAT_EQ(target->getAnimationTimeElapsed(walk), 0.0f);
    EXPECT_FALSE(keyframe()->isEndSent());
    frames(2);
    EXPECT_EQ(ends(), 4);

    signal("Stop", false);
    EXPECT_FALSE(target->isAnimationPlaying(walk));
    EXPECT_EQ(ends(), 5);
}

// The start rule: only an unlinked "Play" that is true plays at start.
enum class PlayPort { kUnlinkedTrue, kUnlinkedFalse, kLinkedTrue };

class KeyframeAnimationStartTest : public KeyframeAnimationTest, public ::testing::WithParamInterface<PlayPort> {};

TEST_P(KeyframeAnimationStartTest, PlaysAtStartOnlyWhenPlayIsUnlinkedAndTrue)
{
    const PlayPort play = GetParam();
    set("Play", play != PlayPort::kUnlinkedFalse);
    auto source = JXRecordingModel::create();
    if (play == PlayPort::kLinkedTrue) {
        auto* out = new JXAttributeBool("Out", source.get());
        out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
        out->connect(keyframeModel->getAttribute("Play"));
    }
    show();
    frames();
    EXPECT_EQ(subSceneComponent()->isAnimationPlaying(walk), play == PlayPort::kUnlinkedTrue);
    EXPECT_EQ(keyframe()->getAction() != nullptr, play == PlayPort::kUnlinkedTrue);
}

INSTANTIATE_TEST_SUITE_P(PlayPorts, KeyframeAnimationStartTest,
                         ::testing::Values(PlayPort::kUnlinkedTrue, PlayPort::kUnlinkedFalse, PlayPort::kLinkedTrue));

// Two sub-scene targets both play; the component keeps the last one's action. A link to another
// port of a sub-scene names no target.
TEST_F(KeyframeAnimationTest, OnlyTheLastTargetsActionIsKept)
{
    auto second = JXModelComponentSubScene::create();
    second->getAttribute<JXAttributeSubScene>("Scene")->setValue(subScene);
    asset->addChild(second);
    keyframeModel->getAttribute("Self")->connect(second->getAttribute("Animation"));
    keyframeModel->getAttribute("Self")->connect(second->getAttribute("Enabled"));
    show();
    frames();
    const std::vector<JXComponentSubScene*> targets = keyframe()->getTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], subSceneComponent());
    EXPECT_EQ(targets[1], runtime(second));

    signal("Play", true);
    EXPECT_TRUE(targets[0]->isAnimationPlaying(walk));
    EXPECT_TRUE(targets[1]->isAnimationPlaying(walk));
    EXPECT_EQ(keyframe()->getAction(), targets[1]->getPlayingAnimations()[0].action);
    EXPECT_NE(keyframe()->getAction(), targets[0]->getPlayingAnimations()[0].action);

    signal("Stop", true);
    EXPECT_FALSE(targets[0]->isAnimationPlaying(walk));
    EXPECT_FALSE(targets[1]->isAnimationPlaying(walk));
    EXPECT_EQ(ends(), 1);
}
