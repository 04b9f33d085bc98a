// The game field's structure and its frame update: the node tree, the world and the overlay that
// init builds, one physics step per frame whatever the frame time, pause and game over, requests
// that wait for the next frame, and the destruction of a field whose objects hold bodies.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXEntityCameraCc.h"
#include "JXPObjectAccelerometer.h"
#include "JXPObjectBackgroundLayer.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentHealth.h"
#include "JXModelComponentMove.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectBackground.h"
#include "JXPGameFieldCamera.h"
#include "JXPScreenUi.h"
#include "app/Director.h"
#include "app/Scheduler.h"
#include "base/AutoreleasePool.h"
#include "base/__Array.h"
#include "gl/GLView.h"
#include "os/DebugOutput.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "scene/Camera.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using fieldtest::GameFieldTest;
using fieldtest::kFrame;
using fieldtest::Probe;
using fieldtest::addProbe;

// A dynamic box at rest in the field's world, carrying no game object.
b2Body* addFallingBody(b2World* world)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    return body;
}

// The velocity of the same body after the given number of steps of the given length.
b2Vec2 referenceVelocity(b2Vec2 gravity, int steps, float step)
{
    b2World world(gravity);
    b2Body* body = addFallingBody(&world);
    for (int i = 0; i < steps; ++i) world.Step(step, 6, 6);
    return body->GetLinearVelocity();
}

class ScreenSceneStructure : public GameFieldTest {};

}  // namespace

TEST_F(ScreenSceneStructure, InitBuildsTheNodeTreeTheWorldAndTheBackgrounds)
{
    auto background = JXModelObjectBackground::create();
    background->setScale(fw::Vec2(0.0f, 2.0f));
    model->addChild(background);
    auto hidden = JXModelObjectBackground::create();
    hidden->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    model->addChild(hidden);

    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Node* pivot = field->getPivotNode();
    ASSERT_EQ(pivot->getParent(), field);
    EXPECT_EQ(pivot->getPosition(), fw::Vec2(568.0f, 320.0f));
    fw::Node* offset = field->getGameLayer()->getParent();
    EXPECT_EQ(offset->getParent(), pivot);
    EXPECT_EQ(offset->getPosition(), fw::Vec2(-568.0f, -320.0f));

    fw::Sprite* flash = field->getFlashSprite();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getParent(), field);
    EXPECT_NEAR(flash->getContentSize().width, 1363.2f, 1e-3f);
    EXPECT_NEAR(flash->getContentSize().height, 768.0f, 1e-3f);
    EXPECT_EQ(flash->getPosition(), fw::Vec2(568.0f, 320.0f));
    EXPECT_EQ(flash->getOpacity(), 0);

    const b2Vec2 gravity = field->getWorld()->GetGravity();
    EXPECT_EQ(gravity.x, 0.0f);
    EXPECT_EQ(gravity.y, -10.0f);

    ASSERT_EQ(field->getBackgroundLayers().size(), 1u) << "the hidden background is skipped";
    JXPObjectBackgroundLayer* layer = field->getBackgroundLayers()[0];
    EXPECT_EQ(layer->getParent(), field->getGameLayer());
    EXPECT_EQ(layer->getType(), 8);
    EXPECT_EQ(background->getScale(0.0f, 0), fw::Vec2(0.1f, 2.0f));
}

TEST_F(ScreenSceneStructure, WithoutAUiKeyThereIsNoOverlayAndTheControllerIsOn)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getUiLayer(), nullptr);
    EXPECT_TRUE(field->getShownUiKeys().empty());
    field->pressHighlightedButton();
    field->moveHighlight(13);
    EXPECT_EQ(JXPInputController::getInstance(), field->getInputController());
    EXPECT_TRUE(field->getInputController()->isEnabled());
    EXPECT_EQ(JXPObjectAccelerometer::getInstance()->getModel(), nullptr);
}

namespace {

// Counts the input controllers freed while it lives (each logs its deallocation).
struct ControllerFrees {
    ControllerFrees()
    {
        fw::setDebugOutputSink([this](const std::string& line) {
            count += line.find("JXPInputController - deallocated") != std::string::npos ? 1 : 0;
        });
    }
    ~ControllerFrees() { fw::setDebugOutputSink(nullptr); }
    ControllerFrees(const ControllerFrees&) = delete;
    ControllerFrees& operator=(const ControllerFrees&) = delete;
    int count = 0;
};

}  // namespace

// A world switch makes the next field while the one before still lives. Every field's controller
// goes with its field, also when a later field replaced it, and the controller from before the
// first field is current again once the last one goes.
TEST_F(ScreenSceneStructure, FieldsMadeInTurnFreeTheirControllersAndGiveBackTheOneBefore)
{
    JXPInputController* before = JXPInputController::getInstance();
    ControllerFrees freed;
    const auto make = [] {
        JXPScreenScene* field = JXPScreenScene::create();
        if (field) field->retain();
        fw::AutoreleasePool::getInstance().clear();
        return field;
    };

    JXPScreenScene* previous = nullptr;
    for (int i = 0; i < 4; ++i) {
        JXPScreenScene* field = make();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(JXPInputController::peekInstance(), field->getInputController());
        if (previous) previous->release();
        EXPECT_EQ(freed.count, i) << "the controllers of the fields gone so far";
        EXPECT_EQ(JXPInputController::peekInstance(), field->getInputController());
        previous = field;
    }
    previous->release();
    EXPECT_EQ(freed.count, 4);
    EXPECT_EQ(JXPInputController::peekInstance(), before);

    // The later field going first makes the earlier field's controller current again.
    JXPScreenScene* first = make();
    JXPScreenScene* second = make();
    ASSERT_NE(second, nullptr);
    second->release();
    EXPECT_EQ(JXPInputController::peekInstance(), first->getInputController());
    first->release();
    EXPECT_EQ(freed.count, 6);
    EXPECT_EQ(JXPInputController::peekInstance(), before);
}

// A character whose move component answers a control button holds the controller while the
// controller holds the character; a field that goes while its character lives (the player left
// for a menu) still frees both.
TEST_F(ScreenSceneStructure, AFieldLeftWithItsCharacterAliveFreesTheCharacterAndTheController)
{
    ControllerFrees freed;
    JXPScreenScene* field = JXPScreenScene::create();
    ASSERT_NE(field, nullptr);
    field->retain();
    auto move = JXModelComponentMove::create();
    move->getAttribute<JXAttributeStringList>("Event")->setValue("kButton-Run-0", true);
    const std::shared_ptr<JXModelObjectAssetCharacter> placed = fieldtest::mortalCharacterModel();
    placed->getAsset()->addChild(move);
    JXPObjectAssetCharacter* character = fieldtest::registerCharacter(field->getInputController(), fw::Vec2(0, 0), 0, placed);
    field->getGameLayer()->addChild(character);
    ASSERT_EQ(character->getComponents().size(), 1u);
    const fw::WeakRef<JXPObjectAssetCharacter> weakCharacter(character);
    fw::AutoreleasePool::getInstance().clear();

    field->release();
    EXPECT_EQ(weakCharacter.get(), nullptr);
    EXPECT_EQ(freed.count, 1);
}

TEST_F(ScreenSceneStructure, AUiKeyPutsTheHudOverTheField)
{
    addHud();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPScreenUi* hud = field->getUiLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getParent(), field);
    EXPECT_EQ(hud->getLocalZOrder(), 10000);
    EXPECT_EQ(hud->getModel()->getKey(), "Hud");
    EXPECT_EQ(field->getShownUiKeys().count("Hud"), 1u);
    EXPECT_FALSE(field->getObjectLayer()->isVisible()) << "the overlay hides the field's own objects";
    const std::vector<fw::Camera*>& cameras = field->getScene()->getCameras();
    EXPECT_NE(std::find(cameras.begin(), cameras.end(), hud->getUiCamera()->getCamera()), cameras.end())
        << "the HUD's camera draws it";
}

// Entering the stage starts the level, which drops the characters registered before it (the
// lives of the first character are refilled from the characters the level start makes); the
// touch switch reaches a child layer with tag 77.
TEST_F(ScreenSceneStructure, EnteringStartsAFreshLevelAndTouchReachesTheTaggedLayer)
{
    navigator->startWorld("Field");
    fw::Scene* scene = navigator->getScene();
    JXPScreenScene* field = navigator->getGameScreenNode();
    ASSERT_NE(field, nullptr);
    auto health = JXModelComponentHealth::create();
    health->getAttribute<JXAttributeFloat>("Lives")->setValue(3.0f);
    health->livesLeft = 0;
    auto asset = JXModelAssetCharacter::create();
    asset->addChild(health);
    auto placed = JXModelObjectAssetCharacter::create();
    placed->setAsset(asset);
    fieldtest::registerCharacter(field->getInputController(), fw::Vec2(0, 0), 0, placed);
    ASSERT_EQ(field->getInputController()->getCharacterHealth(), health);
    fwtest::runScene(scene);
    EXPECT_EQ(field->getInputController()->getCharacters()->count(), 0u);
    EXPECT_EQ(field->getInputController()->getCharacterHealth(), nullptr);
    EXPECT_EQ(health->livesLeft, 0) << "a character of an earlier level keeps its count";

    fw::Layer* tagged = fw::Layer::create();
    field->addChild(tagged, 0, JXPScreenScene::kTouchLayerTag);
    fw::Layer* other = fw::Layer::create();
    field->addChild(other, 0, 78);
    field->setTouchEnabled(true);
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_TRUE(tagged->isTouchEnabled());
    EXPECT_FALSE(other->isTouchEnabled());
    field->setTouchEnabled(false);
    EXPECT_FALSE(tagged->isTouchEnabled());
}

// A window resized during a level: the world and the HUD are drawn for the new size, not
// stretched from the old one onto it.
TEST_F(ScreenSceneStructure, TheLevelsCamerasFollowTheWindowSize)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Scene* scene = fw::Director::getInstance()->getRunningScene();
    ASSERT_EQ(field->getScene(), scene);
    fw::Camera* hud = fw::Camera::create();
    hud->setCameraFlag(fw::CameraFlag::USER2);
    scene->addChild(hud);
    const fw::Size savedDesign = JXModelGeneralSettings::getInstance()->getDesignSize();
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::FIXED_WIDTH);
    view->setFrameSize(1136.0f, 800.0f);
    frames(1);

    fw::Camera* reference = fw::Camera::create();
    reference->initOrthographic(1136.0f, 800.0f, -1024.0f, 1024.0f);
    const fw::Mat4 world = scene->getDefaultCamera()->getProjectionMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world.m[i], reference->getProjectionMatrix().m[i], 1e-6f) << i;
    // The design area centred in the taller window, 80 points above and below it.
    reference->initOrthographic(0.0f, 1136.0f, -80.0f, 720.0f, -1000.0f, 1000.0f);
    const fw::Mat4 ui = hud->getProjectionMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(ui.m[i], reference->getProjectionMatrix().m[i], 1e-6f) << i;

    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::UNKNOWN);
    view->setFrameSize(1136.0f, 640.0f);
    JXModelGeneralSettings::getInstance()->setDesignSize(savedDesign.width, savedDesign.height);
}

namespace {

// A field whose screen part fails to initialise.
class FailingField : public JXPScreenScene {
public:
    static fw::Scene* createScene() { return sceneHolding(createField<FailingField>()); }

protected:
    bool initScreenBase() override { return false; }
};

}  // namespace

TEST_F(ScreenSceneStructure, AFailedScreenInitGivesNoScene)
{
    navigator->startWorld("Field");
    EXPECT_EQ(FailingField::createScene(), nullptr);
    fw::AutoreleasePool::getInstance().clear();
}

TEST_F(ScreenSceneStructure, TheUpdateIsATimerOfTheField)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Scheduler* scheduler = fw::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(CC_SCHEDULE_SELECTOR(JXPScreenScene::update), static_cast<fw::Node*>(field)));
}

namespace {

class ScreenSceneFrame : public GameFieldTest, public ::testing::WithParamInterface<float> {};

}  // namespace

// Whatever the frame time, every frame advances the world by exactly one step of 1/60 (times the
// time warp).
TEST_P(ScreenSceneFrame, OneStepPerFrame)
{
    const float dt = GetParam();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    b2Body* body = addFallingBody(field->getWorld());
    frames(5, dt);
    const b2Vec2 expected = referenceVelocity(b2Vec2(0.0f, -10.0f), 5, 1.0f / 60.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, expected.y);

    settings->setSimulationTimeScale(0.5f);
    b2Body* slow = addFallingBody(field->getWorld());
    frames(4, dt);
    EXPECT_EQ(slow->GetLinearVelocity().y, referenceVelocity(b2Vec2(0.0f, -10.0f), 4, 1.0f / 120.0f).y);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ScreenSceneFrame, ::testing::Values(0.0f, 1.0f / 60.0f, 0.25f));

namespace {

class ScreenSceneUpdate : public GameFieldTest {};

}  // namespace

TEST_F(ScreenSceneUpdate, PausedOrOverNothingStepsButOverLoopSoundsMove)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    b2Body* body = addFallingBody(field->getWorld());
    std::vector<Probe*> probes;
    for (int kind : {1, 2, 4, 2 + 16}) probes.push_back(addProbe(field, kind));
    frames(1);
    const float moving = body->GetLinearVelocity().y;
    ASSERT_LT(moving, 0.0f);
    ASSERT_EQ(probes[0]->updates, 1);

    field->setPaused(true);
    frames(3);
    EXPECT_EQ(body->GetLinearVelocity().y, moving);
    EXPECT_EQ(probes[0]->updates, 1);

    field->setPaused(false);
    field->gameOver(true);
    frames(3);
    EXPECT_EQ(body->GetLinearVelocity().y, moving);
    EXPECT_EQ(probes[0]->updates, 1);
    std::vector<int> loopSteps;
    for (Probe* probe : probes) loopSteps.push_back(probe->getLoopSoundSteps());
    EXPECT_EQ(loopSteps, (std::vector<int>{0, 3, 3, 0})) << "kinds 2 and 4 exactly";
}

TEST_F(ScreenSceneUpdate, RequestsDuringAFrameTakeEffectAtTheStartOfTheNext)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    b2Body* body = addFallingBody(field->getWorld());
    Probe* probe = addProbe(field, 2);
    probe->onUpdate = [field](Probe*) { field->setRequestedPause(true); };
    frames(1);
    EXPECT_FALSE(field->isPaused()) << "the frame that asked runs to its end";
    const float afterRequest = body->GetLinearVelocity().y;
    EXPECT_EQ(afterRequest, referenceVelocity(b2Vec2(0.0f, -10.0f), 1, 1.0f / 60.0f).y);
    probe->onUpdate = nullptr;
    frames(1);
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(body->GetLinearVelocity().y, afterRequest);

    // A restart asked for while over runs before the next frame's step.
    field->setRequestedPause(false);
    field->gameOver(true);
    field->scheduleRestart(4);
    EXPECT_TRUE(field->isGameOver());
    frames(1);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_FALSE(field->isPaused());
    EXPECT_LT(body->GetLinearVelocity().y, afterRequest) << "the restarted frame steps";
}

namespace {

// An asset object with a body in the world, as the asset objects make theirs.
JXPObjectAsset* addObjectWithBody(JXPScreenScene* field, float x)
{
    Probe* object = addProbe(field, 2, 0, fw::Vec2(x * 20.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, 0.0f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
    b2Body* body = field->getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(object);
    body->CreateFixture(&fixture);
    object->setBody(body);
    object->initPhysics(field->getWorld(), true);
    return object;
}

}  // namespace

// Under AddressSanitizer: no body outlives its world and nothing reaches the deleted world or
// listener, also from an object that somebody still holds.
TEST_F(ScreenSceneUpdate, DestroyingTheFieldLeavesNoBodyAndNoDanglingWorld)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    settings->setSimulationTimeScale(1.0f);
    JXPObjectAsset* held = addObjectWithBody(field, 0.0f);
    addObjectWithBody(field, 1.5f);  // overlapping boxes: a contact
    addObjectWithBody(field, 3.0f);
    held->retain();
    frames(2);
    ASSERT_GT(field->getWorld()->GetContactCount(), 0);

    fwtest::freshDirector();  // the field goes with the Director's scene
    EXPECT_EQ(held->getBody(), nullptr);
    EXPECT_EQ(held->getWorld(), nullptr);
    EXPECT_EQ(held->getParent(), nullptr);
    held->release();
}
