// 3D animation actions on skeletons and node trees, frame by frame on a virtual clock of 1/60 s:
// cross-fades and the process-wide transition time, a repeat that ends when another animation
// takes over, manual bone values, node curves at several speeds, and attach nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "3d/Animate3D.h"
#include "3d/AttachNode.h"
#include "3d/Bone3D.h"
#include "3d/Skeleton3D.h"
#include "actions/RepeatForever.h"
#include "platform/3d/Scene3DSupport.h"

using namespace fw;
using Key = Animation3DData::Vec3Key;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDt = 1.0f / 60.0f;

// An animation of one curve holding a translation from `from` at 0 s to `to` at `seconds`.
Animation3D* moveAnimation(const std::string& name, const Vec3& from, const Vec3& to, float seconds) {
    Animation3DData data;
    data._totalTime = seconds;
    // Two keys give a straight line: from 0 to 10 over 1 s, x is 2.5 at 0.25 s.
    data._translationKeys[name] = {Key(0, from), Key(seconds, to)};
    return Animation3D::create(data);
}

std::unique_ptr<NodeData> joint(const std::string& id, const Vec3& at) {
    auto node = std::make_unique<NodeData>();
    node->id = id;
    // This translation becomes the bone's pose, which it shows until something animates it.
    Mat4::createTranslation(at, &node->transform);
    return node;
}

// Keeps where its last draw placed it.
class DrawnAt : public Node {
public:
    static DrawnAt* create() {
        auto* node = new DrawnAt();
        node->init();
        node->autorelease();
        return node;
    }
    // Records the transform handed to the draw, so a test can compare it with what the node
    // computes when asked.
    void draw(Renderer*, const Mat4& transform, uint32_t) override { transform.getTranslation(&position); }
    Vec3 position;
};

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vec3 worldPosition(const Node* node) {
    Vec3 p;
    node->getNodeToWorldTransform().getTranslation(&p);
    return p;
}

// Ends its loop when the inner animation is fading out and done; otherwise restarts it with the
// time it overran carried into the next round.
class LoopUntilTakenOver : public RepeatForever {
public:
    static LoopUntilTakenOver* create(Animate3D* inner) {
        auto* loop = new LoopUntilTakenOver();
        loop->initWithAction(inner);
        loop->autorelease();
        return loop;
    }
    bool isDone() const override { return _done; }
    // Steps the inner action itself instead of leaving it to the base class. The cast below holds
    // because create() accepts only an Animate3D. A finished inner action means one of two things:
    // its fade-out is over, which ends the loop, or its round is over, which starts the next one.
    void step(float dt) override {
        ActionInterval* inner = getInnerAction();
        inner->step(dt);
        if (!inner->isDone()) return;
        if (static_cast<Animate3D*>(inner)->getState() == Animate3DState::FadeOut) {
            // Set before stopAction, which may drop the last reference to this loop; nothing of
            // the loop is touched afterwards.
            _done = true;
            _target->stopAction(this);
            return;
        }
        // Read before startWithTarget, which starts the count again. With rounds of 0.99 s, an
        // elapsed time of 1.0 s carries 0.01 s over; an elapsed 3.2 s leaves 2.21 s, which fmod
        // cuts to 0.23 s.
        float diff = inner->getElapsed() - inner->getDuration();
        if (diff > inner->getDuration()) diff = std::fmod(diff, inner->getDuration());
        inner->startWithTarget(_target);
        // The first step after a start counts as 0 whatever its dt, so this one uses it up;
        // otherwise the carried time in the next step would be lost.
        inner->step(0.0f);
        inner->step(diff);
    }

private:
    bool _done = false;
};

class Animate3DTest : public fwtest::Scene3DTest {
protected:
    void SetUp() override {
        fwtest::Scene3DTest::SetUp();
        // The setting outlives a test, so it is put back both before and after each one.
        Animate3D::setTransitionTime(0.1f);
    }
    void TearDown() override {
        for (Ref* ref : kept) ref->release();
        kept.clear();
        Animate3D::setTransitionTime(0.1f);
        fwtest::Scene3DTest::TearDown();
    }
    // A sprite in the scene whose skeleton has one bone "b" at pose (1, 2, 3).
    Sprite3D* skeletalSprite() {
        Sprite3D* sprite = add(Sprite3D::create());
        std::vector<std::unique_ptr<NodeData>> roots;
        roots.push_back(joint("b", Vec3(1, 2, 3)));
        sprite->setSkeleton(Skeleton3D::create(roots));
        return sprite;
    }
    Bone3D* bone(Sprite3D* sprite) const { return sprite->getSkeleton()->getBoneByName("b"); }
    template <typename T>
    T* keep(T* ref) {
        // The extra reference lets a test question an action or node after the sprite has dropped
        // it. TearDown gives it back.
        ref->retain();
        kept.push_back(ref);
        return ref;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs an animation holding the bone at x for ten seconds.
    Animate3D* hold(Sprite3D* sprite, float x) {
        // Both keys hold the same x, so during a cross-fade the bone's x shows the blend weights
        // alone, whatever the time within the animation.
        Animate3D* action = keep(Animate3D::create(moveAnimation("b", Vec3(x, 0, 0), Vec3(x, 0, 0), 10.0f)));
        sprite->runAction(action);
        return action;
    }

    std::vector<Ref*> kept;
};

TEST_F(Animate3DTest, NewAnimationFadesInWhileTheRunningOneFadesOut) {
    Sprite3D* sprite = skeletalSprite();
    Animate3D* a = hold(sprite, 0.0f);
    frames(2);
    EXPECT_EQ(a->getState(), Animate3DState::Running);
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(0, 0, 0));

    Animate3D::setTransitionTime(0.5f);
    Animate3D* b = hold(sprite, 10.0f);
    // Pins the numeric values of the states: 1 for the animation fading out, 0 for the one fading
    // in.
    EXPECT_EQ(static_cast<int>(a->getState()), 1);
    EXPECT_EQ(static_cast<int>(b->getState()), 0);
    // Both fades count from their first step after the start: 0.25 s after it the poses blend
    // evenly.
    frames(1 + 15);
    // 15 counted frames are 0.25 s of the 0.5 s fade, so both weights are 0.5 and x is 0 * 0.5 +
    // 10 * 0.5 = 5.
    EXPECT_NEAR(a->getWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(b->getWeight(), 0.5f, 1e-4f);
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(5, 0, 0));

    // Brings the count to 30 frames, the full 0.5 s: the old action is done and off the sprite,
    // and only the new one is left.
    frames(15);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getState(), Animate3DState::Running);
    frame();
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(10, 0, 0));
}

TEST_F(Animate3DTest, BelowAMillisecondOfTransitionTheOldAnimationStopsAtOnce) {
    Sprite3D* sprite = skeletalSprite();
    Animate3D* a = hold(sprite, 0.0f);
    frame();
    Animate3D::setTransitionTime(0.0005f);
    Animate3D* b = hold(sprite, 10.0f);
    // No frame runs between starting the second animation and these checks, so the switch has to
    // happen within the start itself.
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getState(), Animate3DState::Running);
    frames(2);
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(10, 0, 0));
}

TEST_F(Animate3DTest, TransitionTimeSetByOneUserAppliesToLaterStartsOnEverySprite) {
    Sprite3D* first = skeletalSprite();
    Sprite3D* second = skeletalSprite();
    hold(first, 0.0f);
    Animate3D* old = hold(second, 0.0f);
    frame();
    Animate3D::setTransitionTime(0.3f);  // by whoever plays on the first sprite
    Animate3D::setTransitionTime(-1.0f);  // ignored
    // The negative value is dropped, not clamped to 0: the 0.3 set before it is still there.
    EXPECT_EQ(Animate3D::getTransitionTime(), 0.3f);
    // Started on the other sprite, yet it fades with the new time: 9 counted frames are 0.15 s,
    // half of 0.3 s, so x is half of 6. The next 9 frames finish the fade.
    Animate3D* next = hold(second, 6.0f);
    frames(1 + 9);
    expectNear(bone(second)->getLocalTranslation(), Vec3(3, 0, 0));
    frames(9);
    EXPECT_TRUE(old->isDone());
    EXPECT_EQ(next->getState(), Animate3DState::Running);
}

TEST_F(Animate3DTest, RepeatEndsWhenAnotherAnimationTakesOverAndOtherwiseCarriesItsOverrun) {
    Sprite3D* sprite = skeletalSprite();
    // 99 units in 0.99 s is 100 units per second, so the 0.01 s carried into the second round
    // shows as x = 1. The same factor turns a time error of 1e-4 s into 0.01 units, hence the
    // wider tolerance on the position below.
    Animate3D* inner = keep(Animate3D::create(moveAnimation("b", Vec3(0, 0, 0), Vec3(99, 0, 0), 0.99f)));
    LoopUntilTakenOver* loop = keep(LoopUntilTakenOver::create(inner));
    sprite->runAction(loop);
    // First step counts 0, then 60 steps of 1/60 s: one round of 0.99 s and 0.01 s carried over.
    frames(61);
    EXPECT_FALSE(loop->isDone());
    EXPECT_NEAR(inner->getElapsed(), 0.01f, 1e-4f);
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(1, 0, 0), 1e-2f);

    Animate3D::setTransitionTime(0.5f);
    // The inner action runs inside the loop, not directly on the sprite, and still has to be found
    // and faded out. Its round stands at 0.01 s of 0.99 s, so the 0.5 s fade ends before the round
    // does and no restart comes in between.
    hold(sprite, 50.0f);
    EXPECT_EQ(inner->getState(), Animate3DState::FadeOut);
    // 29 counted frames are about 0.483 s, just short of the fade's 0.5 s; the single frame after
    // the check completes it.
    frames(1 + 29);
    EXPECT_FALSE(loop->isDone());
    frame();
    EXPECT_TRUE(loop->isDone());
    // The loop took itself off the sprite, leaving only the animation that replaced it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(Animate3DTest, ManualBoneValuesMixOverTheFrameStatesOnce) {
    Sprite3D* sprite = skeletalSprite();
    Bone3D* b = bone(sprite);
    float t[3];
    float r[4];
    float s[3];
    float weight = 0.0f;
    // With no state set yet, the bone reports its pose at full weight.
    b->getAnimationValue(t, r, s, &weight);
    expectNear(Vec3(t[0], t[1], t[2]), Vec3(1, 2, 3));
    EXPECT_EQ(Quaternion(r[0], r[1], r[2], r[3]), Quaternion::identity());
    expectNear(Vec3(s[0], s[1], s[2]), Vec3(1, 1, 1));
    EXPECT_EQ(weight, 1.0f);

    // This frame's state, then a manual value at half weight on top of it.
    const Vec3 stateT(0, 0, 0);
    const Quaternion stateR;
    // A null pointer leaves that channel out, here the scale. The address of x stands for the
    // whole value, so the components must lie one after another in memory.
    b->setAnimationValue(&stateT.x, &stateR.x, nullptr);
    const Vec3 manualT(4, 0, 0);
    const Quaternion manualR(Vec3::UNIT_Z, kHalfPi);
    const Vec3 manualS(3, 3, 3);
    b->setAnimationValue(&manualT.x, &manualR.x, &manualS.x, nullptr, 0.5f, Bone3D::BLEND_MANUAL);
    b->getAnimationValue(t, r, s, &weight);
    // Until the next frame the bone reports the manual value and its weight as they were given,
    // not the mix.
    expectNear(Vec3(t[0], t[1], t[2]), manualT);
    EXPECT_EQ(weight, 0.5f);

    frame();
    // Half weight between no turn and 90 degrees is 45 degrees. Translation goes halfway from 0 to
    // 4, giving 2, and scale halfway from the pose's 1 to 3, also 2.
    const Quaternion halfway(Vec3::UNIT_Z, kHalfPi / 2);
    expectNear(b->getLocalTranslation(), Vec3(2, 0, 0));
    EXPECT_NEAR(b->getLocalRotation().z, halfway.z, 1e-5f);
    EXPECT_NEAR(b->getLocalRotation().w, halfway.w, 1e-5f);
    expectNear(b->getLocalScale(), Vec3(2, 2, 2));  // no state carried scale: mixed from the pose
    b->getAnimationValue(t, r, s, &weight);
    expectNear(Vec3(t[0], t[1], t[2]), Vec3(2, 0, 0));
    // Once mixed in, the manual value is used up: the bone reports its resulting pose at full
    // weight again.
    EXPECT_EQ(weight, 1.0f);

    // Without states or a manual value the bone keeps its last pose.
    frames(2);
    // If the manual value were applied again on each frame, x would creep on towards 4: 3 after
    // one frame, 3.5 after two.
    expectNear(b->getLocalTranslation(), Vec3(2, 0, 0));
    expectNear(b->getLocalScale(), Vec3(2, 2, 2));
}

TEST_F(Animate3DTest, ChannelWithoutKeysLeavesThatPartOfThePose) {
    Sprite3D* sprite = skeletalSprite();
    Animation3DData data;
    data._totalTime = 1.0f;
    // The bone is named but has no translation keys, so its position must stay at the pose's (1,
    // 2, 3) and not fall to zero.
    data._translationKeys["b"] = {};
    data._rotationKeys["b"] = {Animation3DData::QuatKey(0, Quaternion(Vec3::UNIT_X, kHalfPi))};
    Animate3D* action = keep(Animate3D::create(Animation3D::create(data)));
    sprite->runAction(action);
    frames(2);
    expectNear(bone(sprite)->getLocalTranslation(), Vec3(1, 2, 3));
    // A single key holds for the whole animation: a quarter turn about x has x = sin(45 degrees),
    // about 0.707.
    EXPECT_NEAR(bone(sprite)->getLocalRotation().x, std::sin(kHalfPi / 2), 1e-5f);
}

// Expected values for a curve that moves x from 0 to 10 in one second; the duration is that second
// divided by the size of the speed.
struct SpeedCase {
    float speed;
    float duration;
    float atStart;
    float atQuarterSecond;
};

TEST_F(Animate3DTest, CurvesMoveTheNamedChildOfASpriteWithoutSkeletonAtAnySpeed) {
    // After 0.25 s, speed 1 is a quarter along the curve (2.5), speed -1 has come back a quarter
    // from the end (7.5), and speed 2 is halfway (5).
    const SpeedCase cases[] = {{1.0f, 1.0f, 0.0f, 2.5f}, {-1.0f, 1.0f, 10.0f, 7.5f}, {2.0f, 0.5f, 0.0f, 5.0f}};
    for (const SpeedCase& c : cases) {
        Sprite3D* sprite = add(Sprite3D::create());
        Node* arm = Node::create();
        arm->setName("arm");
        Node* elbow = Node::create();
        sprite->addChild(elbow);
        // The named node sits two levels down, so a search of the sprite's direct children alone
        // would miss it.
        elbow->addChild(arm);
        Animate3D* action = keep(Animate3D::create(moveAnimation("arm", Vec3(), Vec3(10, 0, 0), 1.0f)));
        action->setSpeed(c.speed);
        EXPECT_EQ(action->getSpeed(), c.speed);
        EXPECT_EQ(action->getDuration(), c.duration) << c.speed;
        sprite->runAction(action);
        // The first step counts as 0, so this frame shows the start value.
        frame();
        EXPECT_NEAR(arm->getPositionX(), c.atStart, 1e-3f) << c.speed;
        frames(15);
        EXPECT_NEAR(arm->getPositionX(), c.atQuarterSecond, 1e-3f) << c.speed;
        // Plays out the rest plus one frame against rounding in the summed time: 45 + 1 frames for
        // a duration of 1 s, 15 + 1 for 0.5 s.
        frames(static_cast<int>(std::lround((c.duration - 0.25f) * 60.0f)) + 1);
        EXPECT_TRUE(action->isDone()) << c.speed;
        sprite->removeFromParent();
    }
}

TEST_F(Animate3DTest, AttachNodesFollowTheirBone) {
    Sprite3D* sprite = add(Sprite3D::create());
    sprite->setPosition3D(Vec3(5, 0, 0));
    std::vector<std::unique_ptr<NodeData>> roots;
    roots.push_back(joint("root", Vec3()));
    roots[0]->children.push_back(joint("hand", Vec3(1, 0, 0)));
    sprite->setSkeleton(Skeleton3D::create(roots));

    // A name that matches no bone gives null; for a known bone, repeated calls return the same
    // node.
    EXPECT_EQ(sprite->getAttachNode("tail"), nullptr);
    AttachNode* hand = sprite->getAttachNode("hand");
    ASSERT_NE(hand, nullptr);
    keep(hand);
    EXPECT_EQ(sprite->getAttachNode("hand"), hand);
    DrawnAt* sword = DrawnAt::create();
    sword->setPosition3D(Vec3(0, 0, 2));
    hand->addChild(sword);
    frame();
    // Sprite (5, 0, 0), hand bone (1, 0, 0) and sword (0, 0, 2) add up to (6, 0, 2). The position
    // worked out from the transforms, the one the node reports and the one it was drawn at must
    // all agree.
    expectNear(worldPosition(sword), Vec3(6, 0, 2));
    expectNear(sword->getWorldPosition(), Vec3(6, 0, 2));
    expectNear(sword->position, Vec3(6, 0, 2));

    // The root turns a quarter about z: the hand swings from +x to +y of the sprite.
    const Quaternion turn(Vec3::UNIT_Z, kHalfPi);
    sprite->getSkeleton()->getBoneByName("root")->setAnimationValue(nullptr, &turn.x, nullptr);
    frame();
    // The hand's offset (1, 0, 0) turns into (0, 1, 0), which added to the sprite's x of 5 gives
    // (5, 1); z lies along the axis and stays 2.
    expectNear(worldPosition(sword), Vec3(5, 1, 2));
    // The bone moved, no node did.
    expectNear(sword->getWorldPosition(), Vec3(5, 1, 2));
    expectNear(sword->position, Vec3(5, 1, 2));

    sprite->removeAllAttachNode();
    // Can still be asked because the test holds its own reference to the node.
    EXPECT_EQ(hand->getParent(), nullptr);
    EXPECT_TRUE(sprite->getChildren().empty());
}

}  // namespace
