// JXPScreenScene: pause, resume, restart, game over, the UI layer over the field and the
// navigation away from it.
#include "JXPScreenScene.h"

#include "JXAttributeBool.h"
#include "JXEntityCameraCc.h"
#include "JXModelComponentHealth.h"
#include "JXModelComponentScore.h"
#include "JXModelObjectButton.h"
#include "JXModelScreenScene.h"
#include "JXObjectModelHolder.h"
#include "JXPAnimationObject.h"
#include "JXPCheckpointTable.h"
#include "JXPGameFieldCamera.h"
#include "JXPInputController.h"
#include "JXPObjectButtonPurchase.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXPSwitchStateTable.h"
#include "JXServices.h"
#include "JXSound.h"

#include <algorithm>
#include <utility>

namespace {

// The sounds a pause holds: the units' wake-up and death sounds and the idle sounds.
constexpr int kPausedSoundKind = 1;
constexpr int kRestartResetRun = 2;
constexpr int kRestartReopenUi = 4;
constexpr char kDefaultPausePort[] = "Pause";
constexpr char kEndPort[] = "End";

// The current value back to its saved copy, less the world's share (never below 0).
template <typename T>
void takeBackShare(JXPScoreValue<T>& global, const JXPScoreValue<T>& world)
{
    global.value = std::max(global.value - world.value, T{});
}

}  // namespace

// ---- pause and resume ---------------------------------------------------------------------------

void JXPScreenScene::freeze()
{
    paused = true;
    requestedPause = true;
    setAnimationsPaused(gameLayer, true);
    JXSound::pauseAll(kPausedSoundKind);
}

void JXPScreenScene::unfreeze()
{
    paused = false;
    requestedPause = false;
    showAds();
    setAnimationsPaused(gameLayer, false);
    JXSound::resumeAll(kPausedSoundKind);
}

void JXPScreenScene::setPaused(bool pause)
{
    if (pause == paused) {
        return;
    }
    if (pause) {
        freeze();
    } else {
        unfreeze();
    }
}

void JXPScreenScene::setAnimationsPaused(fw::Node* node, bool pause)
{
    if (!node) {
        return;
    }
    for (fw::Node* child : node->getChildren()) {
        setAnimationsPaused(child, pause);
    }
    if (auto* animation = dynamic_cast<JXPAnimationObject*>(node)) {
        if (pause) {
            animation->pause();
        } else {
            animation->resume();
        }
    }
}

void JXPScreenScene::pauseGame(const std::shared_ptr<JXModel>& pauseButton)
{
    if (paused || gameEnded) {
        return;
    }
    std::string port = kDefaultPausePort;
    if (const auto button = std::dynamic_pointer_cast<JXModelObjectButton>(pauseButton)) {
        if (!button->getName().empty()) {
            port = button->getName();
        }
    }
    if (!currentNavigator()->openLinkedUi(port, false)) {
        return;
    }
    if (!paused) {
        freeze();
    }
    rebuildUiLayer();
}

void JXPScreenScene::onPauseButton(fw::Ref* sender)
{
    pauseGame(JXObjectModelHolder::modelOf(dynamic_cast<fw::Node*>(sender)));
}

void JXPScreenScene::resumeGame()
{
    if (paused) {
        unfreeze();
    }
    setObjectLayerVisible(true);
    resetObjects();
    playMusic();
}

// ---- the UI layer -------------------------------------------------------------------------------

void JXPScreenScene::rebuildUiLayer()
{
    if (uiLayer) {
        // A layer that goes while the field is paused (for the pause screen) lets go of the buttons
        // the held keys pressed, as the keys' release would not reach them once it is gone.
        if (paused) {
            inputController->releaseHeldKeys();
        }
        if (fw::Node* camera = uiLayer->getUiCamera()) {
            removeChild(camera, true);
        }
        uiLayer->removeFromParentAndCleanup(true);
        uiLayer = nullptr;
        // A close animation still running on the removed layer never calls back.
        deathRestartPending = false;
    }
    const bool made = addUiLayer();
    const std::string key = currentNavigator()->getCurrentScreenKey();
    bool resumed = false;
    if (!paused) {
        shownUiKeys.insert(key);
    } else if (shownUiKeys.count(key) != 0) {
        // Back on a screen seen before the pause (the heads-up display after the pause screen).
        unfreeze();
        resumed = true;
    }
    if (made) {
        uiLayer->update(0.0f);
        // The keys still held through the pause act on the new heads-up display again.
        if (resumed) {
            inputController->pressHeldKeys();
        }
    }
}

void JXPScreenScene::popUi(const std::shared_ptr<JXModelObjectButton>& button)
{
    (void)button;
    if (currentNavigator()->goBack()) {
        rebuildUiLayer();
    }
}

// The closing layer is kept alive to the end of the frame: the action may remove it from inside
// its own close callback.
void JXPScreenScene::afterUiLayerCloses(std::function<void()> action)
{
    if (!uiLayer) {
        action();
        return;
    }
    JXPScreenUi* closing = uiLayer;
    closing->closeWithAnimation([closing, action = std::move(action)] {
        closing->retain();
        closing->autorelease();
        action();
    });
}

// ---- restart --------------------------------------------------------------------------------------

void JXPScreenScene::scheduleRestart(int options)
{
    afterUiLayerCloses([this, options] { pendingRestart = options; });
}

void JXPScreenScene::restart(int options)
{
    if (options == 0) {
        return;
    }
    deathRestartPending = false;
    const std::shared_ptr<JXModelComponentHealth> health = characterHealth();
    if ((options & kRestartResetRun) != 0 && getSceneModel()) {
        takeBackRun();
        if (health) {
            health->livesLeft = health->getLives();
        }
    }
    if (health && health->livesLeft == 0) {
        health->livesLeft = health->getLives();
    }
    if (getRunningScreen() == this) {
        JXPSwitchStateTable::clear();
        gameEnded = false;
        startLevel();
        showAds();
        JXPScreenNavigator* navigator = currentNavigator();
        if ((options & kRestartReopenUi) != 0 && navigator->openUi()) {
            shownUiKeys = std::unordered_set<std::string>(8);
            if (paused) {
                unfreeze();
            }
            rebuildUiLayer();
            // The hero is back with a new HUD: the keys the player still holds act on it again.
            inputController->pressHeldKeys();
        }
    }
    setObjectLayerVisible(true);
    JXPSettingsController::getInstance()->save();
}

// The run of the world named by the screen's "Key" is taken back: per-game purchases are locked
// again, the world's checkpoint is cleared and the run's scores are taken out of the global record.
void JXPScreenScene::takeBackRun()
{
    const std::string world = getSceneModel()->getKey();
    resetPerGamePurchases();
    JXPCheckpointTable::getCheckpoint(world).clear();
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    JXPScoreRecord& own = JXPScoreTable::getRecord(world);
    global.restoreCheckpoint();
    own.restoreCheckpoint();
    takeBackShare(global.distance, own.distance);
    takeBackShare(global.points, own.points);
    takeBackShare(global.coins, own.coins);
    JXPScoreRecord::resetGroup(own.distance, false);
    JXPScoreRecord::resetGroup(own.points, false);
    JXPScoreRecord::resetGroup(own.coins, false);
    global.saveCheckpoint();
}

void JXPScreenScene::onRestartButton(fw::Ref* sender)
{
    (void)sender;
    resetPerGamePurchases();
    JXPSwitchStateTable::clear();
    if (JXPCheckpoint* checkpoint = JXPCheckpointTable::getCurrent()) {
        checkpoint->clear();
    }
    JXPScoreRecord& current = JXPScoreTable::getCurrentRecord();
    JXPScoreRecord::resetGroup(current.distance, false);
    JXPScoreRecord::resetGroup(current.points, false);
    JXPScoreRecord::resetGroup(current.coins, false);
    JXPScoreTable::getRecord("").restoreCheckpoint();
    startLevel();
}

void JXPScreenScene::resetSessionScores()
{
    const std::shared_ptr<JXBaseModelScreen>& model = getModel();
    if (!model) {
        return;
    }
    for (const std::shared_ptr<JXModel>& child : model->getChildren()) {
        if (!child || child->typeId() != JXModelComponentScore::staticTypeId()) {
            continue;
        }
        const auto flag = [&child](const char* name) {
            const auto* attribute = child->getAttribute<JXAttributeBool>(name);
            return attribute && attribute->getValue();
        };
        JXPScoreTable::resetValues(flag("Reset Distance"), flag("Reset Points"), flag("Reset Coins"), false);
        return;
    }
}

// ---- game over ------------------------------------------------------------------------------------

std::shared_ptr<JXModelComponentHealth> JXPScreenScene::characterHealth()
{
    if (std::shared_ptr<JXModelComponentHealth> health = inputController->getCharacterHealth()) {
        lastCharacterHealth = health;
    }
    return lastCharacterHealth;
}

void JXPScreenScene::gameOver(bool over)
{
    if (gameEnded && over) {
        return;
    }
    if (over) {
        // The frame update asks again on every frame until the restart runs: one death, one life.
        if (deathRestartPending) {
            return;
        }
        if (const std::shared_ptr<JXModelComponentHealth> health = characterHealth()) {
            if (health->livesLeft > 0) {
                --health->livesLeft;
                if (health->livesLeft > 0) {
                    deathRestartPending = true;
                    scheduleRestart(kRestartReopenUi);
                    return;
                }
            } else {
                health->livesLeft = 0;
            }
        }
    }
    gameEnded = over;
    if (!over) {
        startLevel();
        showAds();
        return;
    }
    setAnimationsPaused(gameLayer, true);
    JXServices& services = JXServices::getInstance();
    if (services.isGameServicesEnabled()) {
        services.submitScore();
    }
    killPowerups(gameLayer);
    JXPSettingsController::getInstance()->save();
    JXPSwitchStateTable::clear();
    if (uiLayer) {
        uiLayer->setButtonsEnabled(false);
    }
}

// ---- navigation -----------------------------------------------------------------------------------

void JXPScreenScene::jumpToScreen(const std::string& port, bool pause, bool restartWorld, int linkArgument)
{
    if (uiLayer && uiLayer->getAnimationState() == kStateClosing) {
        return;
    }
    afterUiLayerCloses([this, port, pause, restartWorld, linkArgument] {
        JXPScreenNavigator* navigator = currentNavigator();
        if (navigator->openLinkedUi(port, true)) {
            setPaused(pause);
            rebuildUiLayer();
            return;
        }
        if (!navigator->goToLinkedWorld(port, false, linkArgument)) {
            return;
        }
        fw::Scene* scene = navigator->getScene();
        if (!scene) {
            return;
        }
        if (restartWorld) {
            if (JXPScreenScene* game = navigator->getGameScreenNode()) {
                game->restart(kRestartResetRun);
            }
        }
        switchToScene(scene);
    });
}

void JXPScreenScene::endWorld()
{
    JXServices& services = JXServices::getInstance();
    if (services.isGameServicesEnabled()) {
        services.submitScore();
    }
    JXPScreenNavigator* navigator = currentNavigator();
    if (navigator->goToLinkedWorld(kEndPort, true, 0)) {
        switchToScene(navigator->getScene());
    }
}
