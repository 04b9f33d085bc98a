/*
 * Runs animation, movement, fade, scale and repeat actions on nodes and compares the node's state
 * with values worked out for exact moments. The fixture puts one sprite, cut from a four-frame
 * texture, into a running scene; a test starts an action, advances the Director by a fixed number
 * of frames and then reads position, scale, opacity or the shown frame. The step lengths are
 * binary fractions such as 0.125 and 0.25, so their sums are exact and a check may sit right on a
 * frame boundary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

using namespace fw;

namespace {

// Actions run on the Director's virtual clock: every mainLoop(dt) steps them by dt. The first step
// after an action starts counts as time 0.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
        // One frame of zero length lets the scene switch take effect before a test starts its
        // actions.
        Director::getInstance()->mainLoop(0.0f);
        texture = new Texture2D();
        std::vector<unsigned char> pixels(64 * 16 * 4, 255);
        ASSERT_TRUE(texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, 64, 16,
                                          Size(64, 16)));
        // The rectangles start at x = 0, 16, 32 and 48. The texture is plain white, so only these
        // rectangles tell the frames apart.
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(16.0f * i, 0, 16, 16)));
            frames.back()->retain();  // the Director drains the autorelease pool every frame
        }
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        scene->addChild(sprite);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped, and then the scene is still null
        // and nothing was made.
        if (!scene) return;
        Director::getInstance()->replaceScene(Scene::create());
        // The replacement happens at the start of a frame, so this step is needed to take the old
        // scene off the Director before the frames and texture are released.
        Director::getInstance()->mainLoop(0.0f);
        for (SpriteFrame* frame : frames) frame->release();
        texture->release();
        AutoreleasePool::getInstance().clear();
    }
    // Called straight after runAction, it advances the action by (count - 1) * dt, as the first
    // step counts as 0: three frames of 0.25 reach 0.5 s.
    void frames_(int count, float dt) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(dt);
    }
    // Finds the shown frame by comparing texture rectangles and gives -1 when none matches.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->getTextureRect() == frames[i]->getRect()) return static_cast<int>(i);
        }
        return -1;
    }

    Scene* scene = nullptr;
    Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

TEST_F(ActionsTest, AnimateShowsEachFrameForItsQuarterOfTheDuration) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.25f);
    Animate* animate = Animate::create(animation);
    ASSERT_FLOAT_EQ(animate->getDuration(), 1.0f);
    sprite->runAction(animate);
    frames_(1, 0.125f);  // first step: time 0
    EXPECT_EQ(shownFrame(), 0);
    frames_(5, 0.125f);  // 0.625 s
    EXPECT_EQ(shownFrame(), 2);
    frames_(1, 0.125f);  // 0.75 s
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    frames_(2, 0.125f);  // 1.0 s: done, removed, last frame stays
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TaggedActionIsFoundAndStoppedByTag) {
    MoveTo* move = MoveTo::create(1.0f, Vec2(100, 0));
    move->setTag(7);
    sprite->runAction(move);
    sprite->runAction(FadeTo::create(1.0f, 0));
    EXPECT_EQ(sprite->getActionByTag(7), move);
    EXPECT_EQ(sprite->getActionByTag(8), nullptr);
    frames_(3, 0.25f);  // 0.5 s
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 50.0f);
    sprite->stopActionByTag(7);
    EXPECT_EQ(sprite->getActionByTag(7), nullptr);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    frames_(1, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 50.0f);
    // A quarter of 255 is 63.75, which is expected rounded to 64.
    EXPECT_EQ(sprite->getOpacity(), 64);  // the fade went on: 0.75 of 255 -> 0
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndCarriesTheOverrun) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.25f);
    RepeatForever* forever = RepeatForever::create(Animate::create(animation));
    sprite->runAction(forever);
    frames_(1, 0.0f);
    frames_(80, 0.125f);  // 10 s
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // Ten whole rounds of 1.0 s end exactly here, and the first frame of the next round is
    // expected, not the last of the old one.
    EXPECT_EQ(shownFrame(), 0);
    frames_(1, 0.375f);  // 10.375 s: frame 1
    EXPECT_EQ(shownFrame(), 1);
    frames_(1, 0.75f);  // 11.125 s: crosses a round end, overrun 0.125 -> frame 0
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(ActionsTest, SequenceRepeatAndRestart) {
    int calls = 0;
    Sequence* sequence = Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }),
                                           ScaleTo::create(0.5f, 3.0f)});
    Repeat* twice = Repeat::create(sequence, 2);
    ASSERT_FLOAT_EQ(twice->getDuration(), 2.0f);
    twice->retain();  // kept for the second run
    sprite->runAction(twice);
    frames_(1, 0.0f);
    frames_(2, 0.25f);  // 0.5 s: the call is reached
    EXPECT_EQ(calls, 1);
    frames_(1, 0.25f);  // 0.75 s: half way through the scale
    // The scale runs from 1 to 3 between 0.5 s and 1.0 s, so its middle is 2.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    frames_(5, 0.25f);  // 2.0 s: both rounds done
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // The same action object runs again from the start.
    sprite->setScale(1.0f);
    sprite->runAction(twice);
    frames_(1, 0.0f);
    frames_(3, 0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    twice->release();
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    Node* detached = Node::create();
    detached->runAction(MoveTo::create(0.5f, Vec2(10, 0)));
    frames_(4, 0.25f);
    // Had time counted while the node was detached, these four frames would have covered 0.75 s
    // and finished the 0.5 s move.
    EXPECT_FLOAT_EQ(detached->getPositionX(), 0.0f);
    scene->addChild(detached);
    // This zero-length frame takes up the first step, so the next two quarter seconds make up the
    // full move.
    frames_(1, 0.0f);
    frames_(2, 0.25f);
    EXPECT_FLOAT_EQ(detached->getPositionX(), 10.0f);
}

}  // namespace
