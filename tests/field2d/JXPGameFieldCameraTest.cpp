// The game-field camera in a 1136 x 640 window: scrolling, the object frame's edge rules, the
// aligned borders and the zoom of the field's pivot node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributeRect.h"
#include "JXModelController.h"
#include "JXModelScreenScene.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPScreenScene.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "platform/fixtures/GLTestSupport.h"

namespace {

constexpr float kCameraFrame = 1.0f / 60.0f;

// The object frame is the middle half of the window: x 284..852 and, with the 40 points below it
// that the missing banner adds, y 120..480 in game-layer coordinates while the layer is at (0, 0).
class GameFieldCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fwtest::offscreenView(1136, 640)) GTEST_SKIP() << "no EGL offscreen context";
        settings = JXPGameplaySettings::getInstance();
        settings->setGameSpeed(0.0f);
        settings->setGameplayAngle(0.0f);
        model = JXModelScreenScene::create();
        model->getAttribute<JXAttributeRect>("Object Frame Rect")->setValue(fw::Rect(0.25f, 0.25f, 0.5f, 0.5f));
        offset = fw::Node::create();
        offset->retain();
        camera = JXPGameFieldCamera::create();
        offset->addChild(camera);
        camera->setModel(model);
        watchCharacter();
    }
    void TearDown() override
    {
        if (offset) offset->release();
        JXPInputController::destroyInstance();
        if (settings) settings->setGameSpeed(3.0f);
        JXModelController::getInstance()->clear();
    }

    // "Object Frame State 1" (above) to "Object Frame State 4" (left).
    void setEdgeRule(int state, int rule)
    {
        const std::string name = "Object Frame State " + std::to_string(state);
        model->getAttribute<JXAttributeFrameEdgeState>(name)->setValue(static_cast<JXObjectFrameEdgeState>(rule));
    }
    // A character at the origin, with a body there, registered with a new current controller.
    void watchCharacter()
    {
        JXPInputController::destroyInstance();
        character = fieldtest::registerCharacter(JXPInputController::getInstance());
        b2BodyDef definition;
        character->setBody(world.CreateBody(&definition));
    }
    // What reached the character: where its body was placed (scene points) when it moved, then
    // "dead" when it was killed.
    std::vector<std::string> characterSteps() const
    {
        std::vector<std::string> steps;
        const b2Vec2 body = character->getBody()->GetPosition();
        if (body.x != 0.0f || body.y != 0.0f) {
            steps.push_back("setBodyPosition " + std::to_string(body.x * 20.0f) + " " + std::to_string(body.y * 20.0f));
        }
        if (character->getState() == JXPObject::kStateDead) steps.push_back("dead");
        return steps;
    }

    JXPGameplaySettings* settings = nullptr;
    std::shared_ptr<JXModelScreenScene> model;
    fw::Node* offset = nullptr;
    JXPGameFieldCamera* camera = nullptr;
    JXPObjectAssetCharacter* character = nullptr;
    b2World world{b2Vec2(0.0f, 0.0f)};  // holds the characters' bodies, which they never destroy
};

}  // namespace

TEST_F(GameFieldCamera, ScrollsAlongTheGameplayDirectionAtTheGameSpeed)
{
    settings->setGameSpeed(2.0f);
    camera->setTarget(fw::Vec2(500.0f, 300.0f));
    camera->update(kCameraFrame);
    EXPECT_NEAR(camera->getPosition().x, -2.0f, 1e-5f);
    EXPECT_NEAR(camera->getPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(camera->getLastStep().x, 2.0f, 1e-5f);
    EXPECT_NEAR(camera->getLastStep().y, 0.0f, 1e-5f);
    camera->update(kCameraFrame);
    EXPECT_NEAR(camera->getPosition().x, -4.0f, 1e-5f);
    EXPECT_TRUE(characterSteps().empty());

    settings->setGameplayAngle(90.0f);
    camera->update(kCameraFrame);
    EXPECT_NEAR(camera->getLastStep().x, 0.0f, 1e-5f);
    EXPECT_NEAR(camera->getLastStep().y, -2.0f, 1e-5f) << "at 90 degrees the field advances downwards";
}

// A target 30 points outside each edge, under each rule: follow moves the layer by the overshoot
// times the smoothing, block pushes the characters back and leaves the layer, kill kills them.
TEST_F(GameFieldCamera, EachEdgeFollowsBlocksOrKills)
{
    const struct {
        const char* edge;
        int state;
        fw::Vec2 target;
        fw::Vec2 outside;
    } edges[] = {
        {"below", 3, {500.0f, 90.0f}, {0.0f, -30.0f}},
        {"right", 2, {882.0f, 300.0f}, {30.0f, 0.0f}},
        {"above", 1, {500.0f, 510.0f}, {0.0f, 30.0f}},
        {"left", 4, {254.0f, 300.0f}, {-30.0f, 0.0f}},
    };
    for (const auto& e : edges) {
        for (int rule : {JXPGameFieldCamera::kFollow, JXPGameFieldCamera::kBlock, JXPGameFieldCamera::kKill}) {
            SCOPED_TRACE(std::string(e.edge) + " rule " + std::to_string(rule));
            watchCharacter();
            for (int state = 1; state <= 4; ++state) setEdgeRule(state, JXPGameFieldCamera::kFollow);
            setEdgeRule(e.state, rule);
            camera->setPosition(0.0f, 0.0f);
            camera->setSmoothing(0.5f);
            camera->setTarget(e.target);
            camera->update(kCameraFrame);

            const fw::Vec2 moved = rule == JXPGameFieldCamera::kFollow ? -e.outside * 0.5f : fw::Vec2();
            EXPECT_EQ(camera->getPosition(), moved);
            EXPECT_EQ(camera->getLastStep(), -moved);
            std::vector<std::string> expected;
            if (rule == JXPGameFieldCamera::kBlock) {
                // Pushed back by the overshoot: the body goes there (no negative zero in the text).
                const fw::Vec2 shift = fw::Vec2() - e.outside;
                expected = {"setBodyPosition " + std::to_string(shift.x) + " " + std::to_string(shift.y)};
            } else if (rule == JXPGameFieldCamera::kKill) {
                expected = {"dead"};
            }
            EXPECT_EQ(characterSteps(), expected);
        }
    }
}

TEST_F(GameFieldCamera, WithoutTheBannerTheFrameReaches40PointsLower)
{
    setEdgeRule(3, JXPGameFieldCamera::kKill);
    camera->setTarget(fw::Vec2(500.0f, 121.0f));
    camera->update(kCameraFrame);
    EXPECT_TRUE(characterSteps().empty()) << "below the model's rectangle (160) but inside the frame";
    camera->setTarget(fw::Vec2(500.0f, 119.0f));
    camera->update(kCameraFrame);
    EXPECT_EQ(characterSteps(), std::vector<std::string>{"dead"});
}

TEST_F(GameFieldCamera, TargetAtTheOriginIsIgnoredAndResetNeedsAModel)
{
    camera->setTarget(fw::Vec2(10.0f, 20.0f));
    camera->setTarget(fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(camera->getTarget(), fw::Vec2(10.0f, 20.0f));
    camera->setTarget(fw::Vec2(0.0f, 5.0f));
    EXPECT_EQ(camera->getTarget(), fw::Vec2(0.0f, 5.0f));
    camera->resetFromModel();
    EXPECT_EQ(camera->getTarget(), fw::Vec2(0.0f, 0.0f));

    JXPGameFieldCamera* bare = JXPGameFieldCamera::create();
    offset->addChild(bare);
    bare->setTarget(fw::Vec2(700.0f, 900.0f));
    bare->resetFromModel();
    EXPECT_EQ(bare->getTarget(), fw::Vec2(700.0f, 900.0f));
    // Without a model there is no frame and no edge rule: the layer follows the whole way.
    bare->update(kCameraFrame);
    EXPECT_EQ(bare->getPosition(), fw::Vec2(-700.0f, -900.0f));
    EXPECT_TRUE(characterSteps().empty());
}

TEST_F(GameFieldCamera, AlignedBordersTurnTheFollowWithTheGameplayAngle)
{
    settings->setGameplayAngle(90.0f);
    camera->setTarget(fw::Vec2(882.0f, 300.0f));
    camera->update(kCameraFrame);
    EXPECT_NEAR(camera->getPosition().x, -30.0f, 1e-4f) << "not aligned: the layer follows sideways";
    EXPECT_NEAR(camera->getPosition().y, 0.0f, 1e-4f);

    model->getAttribute<JXAttributeBool>("Align Camera Borders")->setValue(true);
    camera->setPosition(0.0f, 0.0f);
    camera->update(kCameraFrame);
    EXPECT_NEAR(camera->getPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->getPosition().y, 30.0f, 1e-4f) << "aligned: the same overshoot moves the layer vertically";
}

TEST_F(GameFieldCamera, ZoomLeadsThePivotToItsPoseInHalfASecond)
{
    JXPScreenScene* screen = JXPScreenScene::create();
    screen->retain();
    fw::Node* pivot = screen->getPivotNode();
    camera->setScreen(screen);

    camera->setTarget(fw::Vec2(500.0f, 300.0f));
    camera->startZoom(fw::Vec2(2.0f, 3.0f), fw::Vec2(100.0f, 50.0f), 2.0f);
    const fw::Vec2 pose(668.0f, 370.0f);  // the offset from the window centre
    for (int i = 0; i < 15; ++i) camera->update(kCameraFrame);
    EXPECT_GT(pivot->getScaleX(), 1.0f);
    EXPECT_LT(pivot->getScaleX(), 2.0f);
    for (int i = 15; i < 30; ++i) camera->update(kCameraFrame);
    EXPECT_NEAR(pivot->getScaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(pivot->getScaleY(), 3.0f, 1e-4f);
    EXPECT_NEAR(pivot->getPosition().x, pose.x, 1e-2f);
    EXPECT_NEAR(pivot->getPosition().y, pose.y, 1e-2f);

    // Done: further updates leave the pivot alone.
    const fw::Vec2 ended(pivot->getScaleX(), pivot->getScaleY());
    const fw::Vec2 endedAt = pivot->getPosition();
    for (int i = 0; i < 5; ++i) camera->update(kCameraFrame);
    EXPECT_EQ(fw::Vec2(pivot->getScaleX(), pivot->getScaleY()), ended);
    EXPECT_EQ(pivot->getPosition(), endedAt);

    // A second zoom starts from where the first one left the pivot.
    camera->startZoom(fw::Vec2(1.0f, 1.0f), fw::Vec2(0.0f, 0.0f), 2.0f);
    camera->update(kCameraFrame);
    const float f = std::sin((1.0f - 2.0f * kCameraFrame) * 1.57079632679f);
    EXPECT_NEAR(pivot->getScaleX(), 1.0f + (ended.x - 1.0f) * f, 1e-5f);
    EXPECT_NEAR(pivot->getPosition().x, 568.0f + (endedAt.x - 568.0f) * f, 1e-3f);

    screen->release();
}
