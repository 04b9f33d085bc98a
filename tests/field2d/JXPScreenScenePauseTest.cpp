// The game field's pause, resume, restart and lives: the UI screens linked from the world's ports,
// the frozen game layer, the run's scores taken back, and one life per death.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXComponent.h"
#include "JXPObjectAssetPowerup.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetPowerup.h"
#include "JXModelComponentHealth.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectImage.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXPAnimationObject.h"
#include "JXPCheckpointTable.h"
#include "JXPInputController.h"
#include "JXPLockStateTable.h"
#include "JXPObjectButton.h"
#include "JXPObjectImage.h"
#include "JXPScreenUi.h"
#include "JXPSwitchStateTable.h"
#include "JXSound.h"
#include "base/__Array.h"
#include "services/fixtures/SoundTestSupport.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/FieldFlowFixture.h"
#include "field2d/fixtures/ImageFrames.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using fieldtest::FieldFlowTest;
using fieldtest::framesRun;
using fieldtest::kFrame;

std::shared_ptr<JXModelObjectButton> pauseButton(const std::string& name)
{
    auto button = JXModelObjectButton::create();
    button->setName(name);
    return button;
}

class FieldPause : public FieldFlowTest {};

}  // namespace

// The port is the button model's non-empty "Name", else "Pause"; without a link nothing changes.
TEST_F(FieldPause, APauseOpensTheScreenLinkedFromTheButtonsPort)
{
    struct Case {
        const char* label;
        std::shared_ptr<JXModel> button;
        const char* opened;  // null: no link, nothing changes
    };
    addHud();
    worldPort("Menu", "MenuScreen");
    worldPort("Pause", "PauseScreen");
    const std::vector<Case> cases = {
        {"named button", pauseButton("Menu"), "MenuScreen"},
        {"unnamed button", pauseButton(""), "PauseScreen"},
        {"background (no button)", nullptr, "PauseScreen"},
        {"a model of another class", JXModelObjectImage::create(), "PauseScreen"},
        {"named button without a link", pauseButton("Nowhere"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        field->pauseGame(c.button);
        if (!c.opened) {
            EXPECT_FALSE(field->isPaused());
            EXPECT_EQ(navigator->getCurrentScreenKey(), "Hud");
            EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), "Hud");
            continue;
        }
        EXPECT_TRUE(field->isPaused());
        EXPECT_EQ(navigator->getCurrentScreenKey(), c.opened);
        ASSERT_NE(field->getUiLayer(), nullptr);
        EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), c.opened);
        EXPECT_EQ(field->getUiLayer()->getLocalZOrder(), 10000);
        EXPECT_EQ(field->getShownUiKeys().count(c.opened), 0u) << "shown while paused";

        // A second pause, and one while over, change nothing.
        field->pauseGame(pauseButton("Menu"));
        EXPECT_EQ(navigator->getCurrentScreenKey(), c.opened);
    }
}

TEST_F(FieldPause, PausingFreezesTheAnimationsAndTheStepAndComingBackToTheHudResumes)
{
    addHud();
    worldPort("Pause", "PauseScreen");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fwtest::TempDir dir;
    auto container = uitest::makePicture(dir, 911, fw::Color4B::RED);
    container->addChild(uitest::makePicture(dir, 912, fw::Color4B::GREEN)->getSprites()[0], true);
    container->getAttribute<JXAttributeFloat>("Animation Speed")->setValue(0.1f);
    auto model = JXModelAnimation::create();
    model->getAttribute<JXAttributeFloat>("Speed")->setValue(1.0f);
    model->setDuration(10.0f);
    model->setLoop(false);  // a single pass of the frames, long enough for the test
    auto image = JXModelObjectImage::create();
    image->getAttribute<JXAttributeSprite>("Image")->setValue(container, true);
    model->addChild(image);
    // Nested below another object: the walk reaches it.
    fieldtest::Probe* holder = fieldtest::addProbe(field, 2);
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    holder->addChild(node);
    auto* widget = dynamic_cast<JXPObjectImage*>(node->getObjectNode(0));
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(framesRun(*widget));

    field->pauseGame(nullptr);
    ASSERT_TRUE(field->isPaused());
    EXPECT_FALSE(framesRun(*widget));
    const int updates = holder->updates;
    frames(3);
    EXPECT_EQ(holder->updates, updates) << "a paused field steps nothing";

    field->popUi(nullptr);
    EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), "Hud");
    EXPECT_FALSE(field->isPaused()) << "the HUD was seen before the pause";
    EXPECT_TRUE(framesRun(*widget));
    frames(1);
    EXPECT_EQ(holder->updates, updates + 1);

    // The pause switch itself: the current value changes nothing, a change pauses the nodes.
    field->setPaused(false);
    EXPECT_TRUE(framesRun(*widget));
    field->setPaused(true);
    EXPECT_FALSE(framesRun(*widget));
    field->setPaused(false);
    EXPECT_TRUE(framesRun(*widget));
    fw::SpriteFrameCache::destroyInstance();
}

// The overlay's close resumes the field in every case: object layer shown, timer reset.
TEST_F(FieldPause, ResumeShowsTheObjectLayerAndResetsTheTimerEvenWhenNotPaused)
{
    addHud();
    worldPort("Pause", "PauseScreen");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    frames(5);
    ASSERT_GT(field->getAnimationTimer(), 0.0f);
    ASSERT_FALSE(field->getObjectLayer()->isVisible());
    field->resumeGame();
    EXPECT_FALSE(field->isPaused());
    EXPECT_TRUE(field->getObjectLayer()->isVisible());
    EXPECT_EQ(field->getAnimationTimer(), 0.0f);

    field->pauseGame(nullptr);
    ASSERT_TRUE(field->isPaused());
    field->resumeGame();
    EXPECT_FALSE(field->isPaused());
    frames(1);
    EXPECT_FALSE(field->isPaused()) << "no pause request is left behind";
}

// Keys through a pause: the HUD that comes back after it is a new one. A key held from before the
// pause to after it presses the new HUD's button, and its release reaches it; a key let go during
// the pause leaves no action held behind it.
TEST_F(FieldPause, AKeyHeldOrLetGoThroughAPauseActsOnTheHudThatComesBack)
{
    std::shared_ptr<JXModelScreen> hud = addHud();
    constexpr int kQtKeyA = 0x41;
    auto bound = uitest::makeButton(501, 0, "kInputControllerActionButton", kQtKeyA);
    hud->addChild(bound, true);
    worldPort("Pause", "PauseScreen");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXComponent component;
    std::vector<int> calls;
    for (int code : {11, 12}) {
        field->getInputController()->addActionCallback(
            code, &component, [&calls, code](fw::Node*) { calls.push_back(code); }, 0);
    }
    fw::GLView* view = fwtest::offscreenView(1136, 640);

    // Held through the pause.
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    field->pauseGame(nullptr);
    ASSERT_TRUE(field->isPaused());
    field->popUi(nullptr);
    ASSERT_EQ(field->getUiLayer()->getModel()->getKey(), "Hud");
    JXPObjectButton* button = uitest::widget(*field->getUiLayer(), bound);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isSelected()) << "the key still held presses the HUD that came back";
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 11})) << "let go of with the HUD, pressed on the new one";
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 11, 12})) << "the release reaches the action";

    // Let go during the pause.
    calls.clear();
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    field->pauseGame(nullptr);
    ASSERT_TRUE(field->isPaused());
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    field->popUi(nullptr);
    button = uitest::widget(*field->getUiLayer(), bound);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(calls, (std::vector<int>{11, 12})) << "no action is left held, none pressed again";
}

namespace {

// What a lives test runs with: the field, its character's health and a probe the level start removes
// (retained: release it once checked).
struct LivesRun {
    JXPScreenScene* field = nullptr;
    std::shared_ptr<JXModelComponentHealth> health;
    fieldtest::Probe* marker = nullptr;
};

class FieldRestart : public FieldFlowTest {
protected:
    // Runs the field with a character of three lives and places the marker probe.
    void runWithLives(LivesRun& run)
    {
        run.field = runWithCharacter(3);
        ASSERT_NE(run.field, nullptr);
        run.health = run.field->getInputController()->getCharacterHealth();
        ASSERT_NE(run.health, nullptr);
        run.marker = fieldtest::addProbe(run.field, 2);
        run.marker->retain();  // the level start removes it
    }
};

// The current values of a record's three groups.
std::vector<double> values(const JXPScoreRecord& record)
{
    return {record.distance.value, static_cast<double>(record.points.value), static_cast<double>(record.coins.value)};
}

void setRun(JXPScoreRecord& record, float distance, int points, int coins, float savedDistance, int savedPoints,
            int savedCoins)
{
    record.distance.value = distance;
    record.points.value = points;
    record.coins.value = coins;
    record.distance.checkpointCopy().value = savedDistance;
    record.points.checkpointCopy().value = savedPoints;
    record.coins.checkpointCopy().value = savedCoins;
}

}  // namespace

TEST_F(FieldRestart, OptionsDecideTheScoresAndTheUi)
{
    struct Case {
        int options;
        bool running;  // the field is the running screen
        std::vector<double> global;
        std::vector<double> world;
        bool levelStarted;
        bool uiReopened;
    };
    // Global: current 500/50/9, saved 300/40/2; world "Field": current 120/30/5, saved 100/45/1.
    // With bit 2 the global goes back to 300/40/2 less the world's 100/45/1 (points floored at 0).
    const std::vector<Case> cases = {
        {6, true, {200, 0, 1}, {0, 0, 0}, true, true},
        {4, true, {300, 40, 2}, {120, 30, 5}, true, true},  // the level start restores the checkpoint
        {0, true, {500, 50, 9}, {120, 30, 5}, false, false},
        {6, false, {200, 0, 1}, {0, 0, 0}, false, false},
    };
    addHud();
    worldPort("Pause", "PauseScreen");
    auto perGame = JXModelObjectButtonPurchase::create();
    perGame->setName("Extra Life");
    perGame->getAttribute<JXAttributeStringList>("One Time Purchase")->setValue("kPerGamePurchase");
    JXModelController::getInstance()->addModel(perGame);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "options " << c.options << (c.running ? " running" : " not running"));
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        JXPScoreTable::clear();
        JXPCheckpointTable::clear();
        setRun(JXPScoreTable::getRecord(""), 500, 50, 9, 300, 40, 2);
        setRun(JXPScoreTable::getRecord("Field"), 120, 30, 5, 100, 45, 1);
        JXPCheckpoint& checkpoint = JXPCheckpointTable::getCheckpoint("Field");
        checkpoint.positionX = 10.0f;
        checkpoint.sectionId = 7;
        JXPSwitchStateTable::get()[worldNode.get()] = true;
        JXPLockStateTable::getState("Extra Life") = false;  // bought in this run
        field->pauseGame(nullptr);
        ASSERT_EQ(navigator->getCurrentScreenKey(), "PauseScreen");
        fieldtest::Probe* marker = fieldtest::addProbe(field, 2);
        marker->retain();  // the level start may remove it
        fw::Scene* other = nullptr;
        fw::Scene* held = field->getScene();
        if (!c.running) {
            held->retain();
            other = fw::Scene::create();
            fw::Director::getInstance()->replaceScene(other);
            frames(1);
            ASSERT_NE(JXPScreen::getRunningScreen(), field);
        }

        field->restart(c.options);
        EXPECT_EQ(values(JXPScoreTable::getRecord("")), c.global);
        EXPECT_EQ(values(JXPScoreTable::getRecord("Field")), c.world);
        const bool reset = (c.options & 2) != 0;
        EXPECT_EQ(JXPScoreTable::getRecord("Field").points.savedValue(), reset ? 0 : 45);
        EXPECT_EQ(JXPScoreTable::getRecord("").points.savedValue(), reset ? 0 : 40) << "the global saves its checkpoint";
        EXPECT_EQ(JXPLockStateTable::getState("Extra Life"), reset) << "per-game purchases locked again";
        EXPECT_EQ(JXPCheckpointTable::getCheckpoint("Field").sectionId, reset ? -1 : 7);
        EXPECT_EQ(JXPCheckpointTable::getCheckpoint("Field").positionX, reset ? 0.0f : 10.0f);
        EXPECT_EQ(marker->getParent() == nullptr, c.levelStarted);
        EXPECT_EQ(JXPSwitchStateTable::get().empty(), c.levelStarted);
        EXPECT_EQ(navigator->getCurrentScreenKey(), c.uiReopened ? "Hud" : "PauseScreen");
        EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), c.uiReopened ? "Hud" : "PauseScreen");
        if (c.options != 0) {
            EXPECT_TRUE(field->getObjectLayer()->isVisible());
        }
        if (c.uiReopened) {
            EXPECT_EQ(field->getShownUiKeys().size(), 1u);
            frames(2);
            EXPECT_FALSE(field->isPaused()) << "a restart from the pause screen runs on";
        }
        if (!c.running) held->autorelease();
        marker->release();
        JXPSwitchStateTable::clear();
    }
}

// The restart button starts the world's run again: purchases, switches, checkpoint and the
// current record's scores go; the global record goes back to its saved values.
TEST_F(FieldRestart, TheRestartButtonStartsTheRunAgain)
{
    auto perGame = JXModelObjectButtonPurchase::create();
    perGame->setName("Shield");
    perGame->getAttribute<JXAttributeStringList>("One Time Purchase")->setValue("kPerGamePurchase");
    JXModelController::getInstance()->addModel(perGame);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPLockStateTable::getState("Shield") = false;
    JXPSwitchStateTable::get()[worldNode.get()] = true;
    JXPCheckpoint& checkpoint = JXPCheckpointTable::getCheckpoint("Field");
    checkpoint.positionX = 40.0f;
    checkpoint.sectionId = 3;
    // On the 2D field the current record is the global one: its run starts from 0 again.
    setRun(JXPScoreTable::getRecord(""), 500, 50, 9, 300, 40, 2);
    fieldtest::Probe* marker = fieldtest::addProbe(field, 2);
    marker->retain();

    field->onRestartButton(nullptr);
    EXPECT_TRUE(JXPLockStateTable::getState("Shield"));
    EXPECT_TRUE(JXPSwitchStateTable::get().empty());
    EXPECT_EQ(checkpoint.sectionId, -1);
    EXPECT_EQ(checkpoint.positionX, 0.0f);
    EXPECT_EQ(values(JXPScoreTable::getRecord("")), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(JXPScoreTable::getRecord("").points.savedValue(), 0);
    EXPECT_EQ(marker->getParent(), nullptr) << "the level started again";
    marker->release();
}

// Entering the field refills the lives of the character the level start makes, also when its
// health still counts the lives left of an earlier game.
TEST_F(FieldRestart, EnteringRefillsTheLivesOfTheLevelsCharacter)
{
    JXPScreenScene* field = runWithCharacter(3, 1);
    ASSERT_NE(field, nullptr);
    auto health = field->getInputController()->getCharacterHealth();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->livesLeft, 3);
}

// Entering the field fills the lives; a death takes one and restarts at the start of the next
// frame; the last one ends the game: frozen, every power-up dead, the HUD's buttons off.
TEST_F(FieldRestart, LivesRestartTheLevelUntilTheLastOneEndsTheGame)
{
    addHud();
    LivesRun run;
    ASSERT_NO_FATAL_FAILURE(runWithLives(run));
    auto& [field, health, marker] = run;
    ASSERT_EQ(health->livesLeft, 3);

    field->gameOver(true);
    EXPECT_EQ(health->livesLeft, 2);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(marker->getParent(), field->getGameLayer()) << "the restart waits for the next frame";
    field->gameOver(true);
    EXPECT_EQ(health->livesLeft, 2) << "the same death";
    frames(1);
    EXPECT_EQ(marker->getParent(), nullptr) << "the level started again";
    ASSERT_EQ(field->getInputController()->getCharacterHealth(), health);
    EXPECT_EQ(health->livesLeft, 2);
    marker->release();

    health->livesLeft = 1;
    auto* powerup = new JXPObjectAssetPowerup(nullptr);
    powerup->init();
    powerup->autorelease();
    fieldtest::Probe* holder = fieldtest::addProbe(field, 2);
    holder->addChild(powerup);  // inside another object
    auto* loose = new JXPObjectAssetPowerup(nullptr);
    loose->init();
    loose->autorelease();
    field->getGameLayer()->addChild(loose);
    fieldtest::Probe* stepped = fieldtest::addProbe(field, 2);

    field->gameOver(true);
    EXPECT_TRUE(field->isGameOver());
    EXPECT_EQ(health->livesLeft, 0);
    EXPECT_EQ(powerup->getState(), 4);
    EXPECT_EQ(loose->getState(), 4);
    EXPECT_FALSE(field->getUiLayer()->areButtonsEnabled());
    const int updates = stepped->updates;
    frames(2);
    EXPECT_EQ(stepped->updates, updates) << "over: frozen";
    EXPECT_TRUE(field->isGameOver());

    // A new game refills the lives.
    field->gameOver(false);
    EXPECT_FALSE(field->isGameOver());
    field->restart(4);
    EXPECT_EQ(health->livesLeft, 3);
}

// The HUD's "kGameOver" observer sees the field the stack runs (its step needs a UI screen: the
// field's HUD): a lost life opens nothing, the last one opens the observer's screen in the frame
// after. Without the stack's field, as before, the game over was a dead end.
TEST_F(FieldRestart, TheLastLifeOpensTheScreenOfTheHudsGameOverObserver)
{
    auto hud = addHud();
    auto gameOverScreen = JXModelScreen::create();
    auto observer = JXModelObjectEventObserver::create();
    observer->getAttribute<JXAttributeStringList>("Event Type")->setValue("kGameOver", true);
    auto* in = new JXAttributeString("Incoming", gameOverScreen.get());
    in->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    observer->getEventPort()->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    observer->getEventPort()->connect(in, true);
    hud->addChild(observer);
    uitest::RecordingNavigation stack;
    LivesRun run;
    ASSERT_NO_FATAL_FAILURE(runWithLives(run));
    auto& [field, health, marker] = run;
    marker->release();

    field->gameOver(true);
    frames(3);
    EXPECT_EQ(health->livesLeft, 2);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_TRUE(stack.opened.empty()) << "a life left restarts the level";

    health->livesLeft = 1;
    field->gameOver(true);
    ASSERT_TRUE(field->isGameOver());
    frames(3);
    EXPECT_TRUE(stack.opened.empty()) << "the stack runs no field: no UI screen, nothing to see";
    EXPECT_EQ(logged("Got Game OVER"), 0);

    stack.field = field;
    frames(1);
    EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{gameOverScreen});
    EXPECT_EQ(logged("[JXPObjectEventObserver] Got Game OVER in observer"), 1);
    frames(3);
    EXPECT_EQ(stack.opened.size(), 1u) << "once";
}

// A character that dies without a defeated animation leaves the controller at once, before the
// countdown ends: its death still takes one of its lives and the level restarts.
TEST_F(FieldRestart, ADeathThatLeftTheControllerStillTakesALife)
{
    addHud();
    LivesRun run;
    ASSERT_NO_FATAL_FAILURE(runWithLives(run));
    auto& [field, health, marker] = run;
    auto* character = static_cast<JXPObject*>(field->getInputController()->getCharacters()->getObjectAtIndex(0));
    field->getInputController()->removeCharacter(character);
    ASSERT_EQ(field->getInputController()->getCharacterHealth(), nullptr);

    field->gameOver(true);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(health->livesLeft, 2);
    frames(1);
    EXPECT_EQ(marker->getParent(), nullptr) << "the level started again";
    marker->release();
}

// With a close animation on the HUD, the countdown asks for the game over on every frame until
// the restart runs: one death still takes one life.
TEST_F(FieldRestart, ADeathDuringTheHudsCloseAnimationTakesOneLife)
{
    auto hud = addHud();
    hud->getAttribute<JXAttributeInt>("Close Animation Frames")->setValue(10);
    LivesRun run;
    ASSERT_NO_FATAL_FAILURE(runWithLives(run));
    auto& [field, health, marker] = run;
    for (int i = 0; i < 60 && marker->getParent(); ++i) {
        field->gameOver(true);
        frames(1);
    }
    EXPECT_EQ(marker->getParent(), nullptr) << "the restart ran after the close";
    EXPECT_EQ(health->livesLeft, 2);
    EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), "Hud") << "the UI is open again";
    EXPECT_NE(field->getUiLayer()->getAnimationState(), JXPScreen::kStateClosing);
    marker->release();
}

namespace {

// The field with tones of its own that play through the audio engine, effects not muted.
class FieldPauseSounds : public FieldFlowTest {
protected:
    void SetUp() override
    {
        FieldFlowTest::SetUp();
        if (IsSkipped()) return;
        tones.emplace();
    }
    void TearDown() override
    {
        FieldFlowTest::TearDown();
        tones.reset();
    }
    // A looping tone of that kind, playing.
    std::unique_ptr<JXSound> playing(int id, int kind)
    {
        auto sound = std::make_unique<JXSound>(tones->tone(id), kind);
        sound->play(true, false);
        return sound;
    }

    std::optional<soundtest::ToneFolder> tones;
};

}  // namespace

// Only the sounds of kind 1 (the units' and idle sounds) wait while the field is paused.
TEST_F(FieldPauseSounds, APausePausesTheSoundsOfKindOneOnly)
{
    addHud();
    worldPort("Pause", "PauseScreen");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    std::unique_ptr<JXSound> unitSound = playing(9101, 1);
    std::unique_ptr<JXSound> jingle = playing(9102, 2);
    ASSERT_EQ(unitSound->getState(), JXSound::kStatePlaying);
    ASSERT_EQ(jingle->getState(), JXSound::kStatePlaying);

    field->pauseGame(nullptr);
    EXPECT_EQ(unitSound->getState(), JXSound::kStatePaused);
    EXPECT_EQ(jingle->getState(), JXSound::kStatePlaying);
    field->popUi(nullptr);
    EXPECT_EQ(unitSound->getState(), JXSound::kStatePlaying) << "back on the HUD";
    unitSound->stop();
    jingle->stop();
}
