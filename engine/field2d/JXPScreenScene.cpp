#include "JXPScreenScene.h"

#include "JXDebugLog.h"
#include "JXEntityCameraCc.h"
#include "JXPObjectAccelerometer.h"
#include "JXGraphicsUtils.h"
#include "JXPObjectBackgroundLayer.h"
#include "JXModelComponentHealth.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectBackground.h"
#include "JXModelObjectButton.h"
#include "JXModelScreenScene.h"
#include "JXNoise.h"
#include "JXPContactListener.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetMirror.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenUi.h"
#include "JXScene.h"
#include "JXTruncate.h"
#include "app/Director.h"
#include "base/__Array.h"
#include "particles/ParticleSystemQuad.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kScreenSceneDegreesToRadians = 0.017453292f;
constexpr float kScreenSceneHalfPi = 1.57079632679f;
constexpr float kPointsToMetres = 0.05f;
constexpr float kSlowDownStep = 0.1f;
constexpr float kMagnetRadius = 400.0f;
constexpr float kShakeAmplitude = 70.0f;
// The frame margins used when a deletion side is switched off (-1).
constexpr float kDisabledSidesMargin = 550.0f;
constexpr float kDisabledBackMargin = 300.0f;

constexpr int kKindCharacter = 1;
constexpr int kKindUnit = 2;
constexpr int kKindPowerup = 4;
constexpr int kKindBackground = 8;
constexpr int kKindText = 64;
constexpr int kKindGroup = 1024;
constexpr int kKindMirror = 2048;
constexpr int kStateActivated = 1;

// The fields alive now whose input controller was made (see takeOverInputController).
std::vector<JXPScreenScene*>& liveFields()
{
    static std::vector<JXPScreenScene*> fields;
    return fields;
}

bool isObjectOfKind(const fw::Node* node, int kind)
{
    const auto* object = dynamic_cast<const JXPObject*>(node);
    return object && object->getType() == kind;
}

}  // namespace

// The navigator the screens use: the installed one (tests install their own), else the
// process-wide one.
JXPScreenNavigator* JXPScreenScene::currentNavigator()
{
    if (auto* installed = dynamic_cast<JXPScreenNavigator*>(JXScreenNavigatorAccess::getInstalled())) {
        return installed;
    }
    return JXPScreenNavigator::getInstance();
}

// ---- creation and destruction ---------------------------------------------------------------------

JXPScreenScene* JXPScreenScene::create() { return createField<JXPScreenScene>(); }

fw::Scene* JXPScreenScene::createScene() { return sceneHolding(create()); }

fw::Scene* JXPScreenScene::sceneHolding(JXPScreenScene* field)
{
    if (!field) {
        return nullptr;
    }
    // A root scene that refits its cameras when the window is resized during the level.
    fw::Scene* scene = JXScene::create();
    if (!scene) {
        return nullptr;
    }
    scene->scheduleUpdate();
    scene->addChild(field, 0, 0);
    return scene;
}

JXPScreenScene::JXPScreenScene() : JXGameFieldAccess(this), shownUiKeys(8) { shownUiKeys.max_load_factor(1.0f); }

JXPScreenScene::~JXPScreenScene()
{
    debugLog("JXPScreenScene - deallocated");
    releaseInputController();
    for (SectionQueueEntry& entry : sectionQueue) {
        if (entry.madeObjects) {
            entry.madeObjects->release();
        }
    }
    sectionQueue.clear();
    for (TransferRecord& transfer : pendingTransfers) {
        if (transfer.object) {
            transfer.object->release();
        }
        if (transfer.destination) {
            transfer.destination->release();
        }
    }
    pendingTransfers.clear();
    levelSections.clear();
    shownUiKeys.clear();
    mirrors.clear();
    backgroundLayers.clear();
    releaseGameObjects();
    delete world;
    world = nullptr;
    delete contactListener;
    contactListener = nullptr;
}

// Each game object that dies here destroys its body through the still living world. An object
// that somebody else still holds keeps its node but forgets its body and the world, which go
// next; the world's own teardown calls no listener.
void JXPScreenScene::releaseGameObjects()
{
    if (gameLayer) {
        gameLayer->removeAllChildrenWithCleanup(true);
    }
    if (!world) {
        return;
    }
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (JXPObjectAsset* object = gameObjectOf(body)) {
            object->detachFromWorld();
        }
    }
}

// ---- the input controller ------------------------------------------------------------------------

// A new controller becomes current; the slot's reference to the one it replaces passes to this
// field. The slot keeps its own reference to the new one, so a controller destroyed through the
// slot while the field lives is not freed under the field.
void JXPScreenScene::takeOverInputController()
{
    replacedController = JXPInputController::peekInstance();
    inputController = new JXPInputController();
    inputController->retain();
    liveFields().push_back(this);
}

// The field's controller goes with the field. A later field that replaced it takes over the
// controller this field replaced instead, so a gone field's controller never becomes current
// again; with no such field, the replaced controller becomes current again when no other is.
void JXPScreenScene::releaseInputController()
{
    if (!inputController) {
        return;
    }
    // The controller holds this field's characters, and their components may hold the controller
    // in turn (a move component keeps it while its callbacks are registered). Emptying it here
    // breaks that cycle, so the characters go with the field's objects and the controller with
    // its last holder.
    inputController->reset();
    std::vector<JXPScreenScene*>& fields = liveFields();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
    for (JXPScreenScene* field : fields) {
        if (field->replacedController == inputController) {
            field->replacedController = replacedController;
            replacedController = nullptr;
            inputController->release();  // the later field's reference
            break;
        }
    }
    if (JXPInputController::peekInstance() == inputController) {
        JXPInputController::destroyInstance();
    }
    inputController->release();
    inputController = nullptr;
    if (replacedController) {
        if (JXPInputController::peekInstance()) {
            replacedController->release();
        } else {
            JXPInputController::restoreInstance(replacedController);  // the slot takes this reference
        }
        replacedController = nullptr;
    }
}

// ---- init -------------------------------------------------------------------------------------------

bool JXPScreenScene::init()
{
    JXPScreenNavigator* navigator = currentNavigator();
    createObjects(navigator->getWorldName(), false);
    if (!initScreenBase()) {
        return false;
    }
    const std::shared_ptr<JXModelScreenScene> model = getSceneModel();
    generalSettings = JXModelGeneralSettings::getInstance();
    gameplaySettings = JXPGameplaySettings::getInstance();
    gameplaySettings->applySceneSettings(model);

    const fw::Vec2 gravity = gameplaySettings->getGravity();
    world = new b2World(b2Vec2(gravity.x, gravity.y));
    contactListener = new JXPContactListener();
    world->SetContactListener(contactListener);

    const fw::Size window = fw::Director::getInstance()->getWinSize();
    buildNodeTree(window);
    buildFlashSprite(window);

    setKeypadEnabled(true);
    takeOverInputController();
    gameOverCountdown = generalSettings->getSelectedCharacterGameOverDelay();

    // A timer of the node rather than an entry of the update list: the field's step runs in the
    // scheduler's timer phase, after every per-frame update.
    schedule(CC_SCHEDULE_SELECTOR(JXPScreenScene::update));
    setTouchEnabled(true);
    setTouchMode(fw::Touch::DispatchMode::ALL_AT_ONCE);

    setButtonTarget("kPauseButton", this, menu_selector(JXPScreenScene::onPauseButton));
    setButtonTarget("kRestartButton", this, menu_selector(JXPScreenScene::onRestartButton));

    if (model) {
        levelSections = model->getLevelSections();
    }
    buildBackgroundLayers(model);
    buildUiOverlay();
    return true;
}

bool JXPScreenScene::initScreenBase() { return JXPScreen::init(); }

void JXPScreenScene::buildNodeTree(const fw::Size& window)
{
    const fw::Vec2 half(window.width * 0.5f, window.height * 0.5f);
    pivotNode = fw::Node::create();
    gameLayer = JXPGameFieldCamera::create();
    gameLayer->setScreen(this);
    gameLayer->setModel(getSceneModel());
    addChild(pivotNode);
    pivotNode->setPosition(half);
    fw::Node* offsetNode = fw::Node::create();
    offsetNode->setPosition(-half);
    offsetNode->addChild(gameLayer);
    pivotNode->addChild(offsetNode);
}

void JXPScreenScene::buildFlashSprite(const fw::Size& window)
{
    flashSprite = createSolidColorSprite(fw::Size(window.width * 1.2f, window.height * 1.2f),
                                         fw::Color4B(255, 255, 255, 255));
    if (!flashSprite) {
        return;
    }
    flashSprite->setColor(fw::Color3B(255, 255, 255));
    flashSprite->setPosition(window.width * 0.5f, window.height * 0.5f);
    setFlashOpacity(0);
    addChild(flashSprite);
}

// A "Scale" of 0 or less on an axis becomes 0.1 in the model itself, so that the layer and
// everything reading the model later agree.
void JXPScreenScene::buildBackgroundLayers(const std::shared_ptr<JXModelScreenScene>& model)
{
    if (!model) {
        return;
    }
    for (const std::shared_ptr<JXModelObjectBackground>& background : model->getBackgroundObjects()) {
        if (!background || background->isHidden()) {
            continue;
        }
        fw::Vec2 scale = background->getScale(0.0f, 0);
        if (scale.x <= 0.0f) {
            scale.x = 0.1f;
            background->setScale(scale);
        }
        scale = background->getScale(0.0f, 0);
        if (scale.y <= 0.0f) {
            scale.y = 0.1f;
            background->setScale(scale);
        }
        // The game layer's reference keeps the layer as long as it holds it; the creation's is
        // given back.
        JXPObjectBackgroundLayer* layer = JXPObjectBackgroundLayer::create(background);
        gameLayer->addChild(layer, background->getZDepth());
        layer->release();
        backgroundLayers.push_back(layer);
    }
}

void JXPScreenScene::buildUiOverlay()
{
    const std::string key = currentNavigator()->getCurrentScreenKey();
    if (!key.empty()) {
        if (addUiLayer()) {
            shownUiKeys.insert(key);
        }
        return;
    }
    JXPObjectAccelerometer::getInstance()->setModel(nullptr);
    JXPInputController::getInstance()->setEnabled(true);
}

bool JXPScreenScene::addUiLayer()
{
    JXPScreenUi* screen = JXPScreenUi::create();
    if (!screen) {
        return false;
    }
    screen->setLocalZOrder(kUiLayerZOrder);
    addOverlay(screen);
    uiLayer = screen;
    // Everything on a UI screen is drawn by its own camera, which joins the field's scene with
    // the field.
    if (fw::Node* camera = screen->getUiCamera()) {
        addChild(camera);
    }
    return true;
}

std::shared_ptr<JXModelScreenScene> JXPScreenScene::getSceneModel() const
{
    return std::dynamic_pointer_cast<JXModelScreenScene>(getModel());
}

std::shared_ptr<JXModelScreen> JXPScreenScene::getScreenModel(const std::string& key)
{
    return JXModelScreenScene::findOrCreateByKey(key);
}

// ---- the screen's operations ------------------------------------------------------------------------

void JXPScreenScene::onEnter()
{
    fw::Layer::onEnter();
    startLevel();
    if (const std::shared_ptr<JXModelComponentHealth> health = characterHealth()) {
        health->livesLeft = health->getLives();
    }
}

void JXPScreenScene::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    JXPScreen::visit(renderer, parentTransform, parentFlags);
    // A copy: a capture must not change which mirrors this frame draws into.
    const std::vector<JXPObjectAssetMirror*> captures = mirrors;
    fw::Director* director = fw::Director::getInstance();
    for (JXPObjectAssetMirror* mirror : captures) {
        // Without a texture to draw into, the field would be drawn a second time into the frame.
        if (!mirror->canCapture()) {
            continue;
        }
        const bool uiVisible = uiLayer ? uiLayer->isVisible() : true;
        if (uiLayer) {
            uiLayer->setVisible(false);
        }
        mirror->beginCapture();
        // The mirror's capture moved the model-view: this draw starts from it.
        JXPScreen::visit(renderer, director->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), parentFlags);
        mirror->endCapture();
        if (uiLayer) {
            uiLayer->setVisible(uiVisible);
        }
    }
}

void JXPScreenScene::pressHighlightedButton()
{
    if (uiLayer) {
        uiLayer->pressHighlightedButton();
    }
}

void JXPScreenScene::moveHighlight(int direction)
{
    if (uiLayer) {
        uiLayer->moveHighlight(direction);
    }
}

bool JXPScreenScene::shouldShowBanner()
{
    const std::shared_ptr<JXBaseModelScreen>& model = uiLayer ? uiLayer->getModel() : getModel();
    return model && model->shouldShowBanner();
}

void JXPScreenScene::performButtonAction(const std::shared_ptr<JXModelObjectButton>& model)
{
    if (!model) {
        return;
    }
    JXPScreenNavigator* navigator = currentNavigator();
    if (navigator->goToLinkedWorld(model->getName(), false, 0)) {
        switchToScene(navigator->getScene());
    }
}

void JXPScreenScene::setTouchEnabled(bool enabled)
{
    fw::Layer::setTouchEnabled(enabled);
    if (auto* layer = dynamic_cast<fw::Layer*>(getChildByTag(kTouchLayerTag))) {
        layer->setTouchEnabled(enabled);
    }
}

// ---- the frame update -------------------------------------------------------------------------------

void JXPScreenScene::update(float dt)
{
    JXPScreen::update(dt);
    if (pendingRestart != 0) {
        const int options = pendingRestart;
        pendingRestart = 0;
        restart(options);
    }
    if (requestedPause != paused) {
        setPaused(requestedPause);
    }
    if (gameEnded) {
        updateLoopSounds(dt);
    }
    if (paused || gameEnded) {
        return;
    }
    inputController->update(kFixedStep);
    gameLayer->setTarget(inputController->getFocusPoint());
    gameLayer->update(kFixedStep);
    // Exactly one step per frame, whatever the frame time: no catching up, no skipping.
    world->Step(gameplaySettings->getSimulationTimeScale() * kFixedStep, kVelocityIterations, kPositionIterations);
    fixedUpdate(kFixedStep);
    updateFlash(dt);
    updateShake(dt);
    processTransfers();
    updateObjectCreationQueue();
    if (paused || inputController->hasLiveCharacter()) {
        return;
    }
    countDownToGameOver(dt);
}

// Looping sounds of units and power-ups keep following the view while the game is over.
void JXPScreenScene::updateLoopSounds(float dt)
{
    const std::vector<fw::Node*> children = gameLayer->getChildren();
    for (fw::Node* child : children) {
        if (isObjectOfKind(child, kKindUnit) || isObjectOfKind(child, kKindPowerup)) {
            if (auto* object = dynamic_cast<JXPObjectAsset*>(child)) {
                object->updateLoopSoundVolume(dt);
            }
        }
    }
}

void JXPScreenScene::countDownToGameOver(float dt)
{
    slowDownStep = kSlowDownStep;
    if (uiLayer) {
        uiLayer->setButtonsEnabled(false);
        const std::shared_ptr<JXBaseModelScreen>& uiModel = uiLayer->getModel();
        if (uiModel && uiModel->isStopMusicOnDeath()) {
            uiLayer->stopMusic();
        }
    }
    gameOverCountdown -= dt;
    if (gameOverCountdown < 0.0f) {
        gameOver(true);
    }
}

// ---- the fixed update ---------------------------------------------------------------------------------

void JXPScreenScene::fixedUpdate(float dt)
{
    updateObjects(dt);
    easeGameSpeed();
    scoreDistance();
    streamSections();
    scrollBackgroundLayers(dt);
    if (magnetActive) {
        pullPowerups();
    }
}

// By index, reading the count again at each step: an object's update may add siblings (they are
// updated in the same walk) or remove itself.
void JXPScreenScene::updateObjects(float dt)
{
    const DeletionFrame frame = buildDeletionFrame();
    std::vector<JXPObject*> removed;
    for (std::size_t i = 0; i < gameLayer->getChildrenCount(); ++i) {
        fw::Node* child = gameLayer->getChildren()[i];
        // A particle system here belongs to a particle object, which steps it in its own update:
        // stepped here too, its particles would run at twice their speed.
        if (dynamic_cast<fw::ParticleSystemQuad*>(child)) {
            continue;
        }
        child->retain();
        child->update(dt);
        child->release();
        if (i >= gameLayer->getChildrenCount()) {
            break;
        }
        if (auto* object = dynamic_cast<JXPObject*>(gameLayer->getChildren()[i])) {
            checkDeletion(object, frame);
            if (object->getState() == JXPObject::kStateRemove) {
                object->retain();  // a later object's update may take it off the layer
                removed.push_back(object);
            }
        }
    }
    if (!removed.empty()) {
        removeObjects(removed);
    }
}

void JXPScreenScene::removeObjects(const std::vector<JXPObject*>& removed)
{
    inputController->removeMotorsOf(removed);
    for (JXPObject* object : removed) {
        if (object->getType() == kKindMirror) {
            mirrors.erase(std::remove(mirrors.begin(), mirrors.end(), dynamic_cast<JXPObjectAssetMirror*>(object)),
                          mirrors.end());
        }
        if (object->getParent() == gameLayer) {
            gameLayer->removeChild(object, true);
        }
        object->release();
    }
}

void JXPScreenScene::easeGameSpeed()
{
    float speed = gameplaySettings->getGameSpeed();
    if (slowDownStep > 0.0f) {
        speed = std::max(speed - slowDownStep, 0.0f);
    } else {
        speed += gameplaySettings->getGameSpeedIncrease();
        if (gameplaySettings->getGameSpeedMin() > speed) {
            speed = gameplaySettings->getGameSpeedMin();
        }
        if (speed > gameplaySettings->getGameSpeedMax()) {
            speed = gameplaySettings->getGameSpeedMax();
        }
    }
    gameplaySettings->setGameSpeed(speed);
}

// Only ground gained counts: going back leaves the mark where it was, so the distance counts
// again only beyond it. On the 2D field the current record is the global one, so both updates
// land on the same record.
void JXPScreenScene::scoreDistance()
{
    const float d = gameplaySettings->getGameplayDirection().dot(JXPInputController::getInstance()->getFocusPoint());
    if (!inputController->hasLiveCharacter()) {
        return;
    }
    if (lastDistanceMark == kNoDistanceMark) {
        lastDistanceMark = d;
        return;
    }
    const float delta = gameplaySettings->getScoreMultiplier() * (d - lastDistanceMark);
    if (delta < 0.0f) {
        return;
    }
    JXPScoreTable::changeWorldAndGlobal(JXPScoreTable::getCurrentRecord(), [delta](JXPScoreRecord& record) {
        record.distance.value += delta;
        record.distance.total += delta;
        record.distance.best = std::max(record.distance.best, record.distance.value);
    });
    lastDistanceMark = d;
}

void JXPScreenScene::streamSections()
{
    const fw::Vec2 step = gameLayer->getLastStep();
    spawnHorizon += gameplaySettings->getGameplayDirection().dot(step);
    if (spawnHorizon > queuedDistance) {
        queuedDistance += addLevelSection(pickLevelSection(queuedDistance), queuedDistance);
    }
}

void JXPScreenScene::scrollBackgroundLayers(float dt)
{
    const fw::Vec2 step = gameLayer->getLastStep();
    for (JXPObjectBackgroundLayer* layer : backgroundLayers) {
        layer->scroll(step.x + step.y, dt);
        layer->setPosition(layer->getPosition() + step);
    }
}

// Power-ups with a body within the radius move towards the focus point, more the closer they are;
// their nodes follow their bodies on their next update.
void JXPScreenScene::pullPowerups()
{
    const fw::Vec2 focus = inputController->getFocusPoint();
    for (fw::Node* child : gameLayer->getChildren()) {
        if (!isObjectOfKind(child, kKindPowerup)) {
            continue;
        }
        const fw::Vec2 position = child->getPosition();
        const float distance = position.distance(focus);
        b2Body* body = static_cast<JXPObject*>(child)->getBody();
        if (distance >= kMagnetRadius || !body) {
            continue;
        }
        const float t = std::pow(1.0f - distance / kMagnetRadius, 3.0f);
        const fw::Vec2 target = focus.lerp(position, 1.0f - t);
        body->SetTransform(b2Vec2(target.x * kPointsToMetres, target.y * kPointsToMetres), body->GetAngle());
    }
}

// ---- deletion ---------------------------------------------------------------------------------------

bool JXPScreenScene::isExemptFromDeletion(const JXPObject* object) const
{
    const int kind = object->getType();
    const int state = object->getState();
    if (kind == kKindBackground || kind == kKindText || kind == kKindGroup || state == JXPObject::kStateRemove) {
        return true;
    }
    if ((kind == kKindCharacter && state != JXPObject::kStateDead) ||
        (kind == kKindPowerup && state == kStateActivated)) {
        return true;
    }
    for (const fw::Node* child : object->getChildren()) {
        const auto* held = dynamic_cast<const JXPObject*>(child);
        if (held && held->getType() == kKindPowerup && held->getState() == kStateActivated) {
            return true;
        }
    }
    return false;
}

// The window grown by the margins behind and beside it, turned with the gameplay angle, boxed,
// turned again and moved into the game layer: P0-P1 below, P1-P2 behind, P2-P3 above (at angle 0).
JXPScreenScene::DeletionFrame JXPScreenScene::buildDeletionFrame() const
{
    DeletionFrame frame;
    const float angle = gameplaySettings->getGameplayAngle() * kScreenSceneDegreesToRadians;
    const fw::Size window = fw::Director::getInstance()->getWinSize();
    const fw::Vec2 offset = gameplaySettings->visibleAreaOffset();
    float sides = gameplaySettings->getDeletionThresholdSides();
    float back = gameplaySettings->getDeletionThresholdBack();
    frame.sidesEnabled = sides != -1.0f;
    frame.backEnabled = back != -1.0f;
    if (!frame.sidesEnabled) {
        sides = kDisabledSidesMargin;
    }
    if (!frame.backEnabled) {
        back = kDisabledBackMargin;
    }
    const fw::Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    const float halfWidth = back + window.width * 0.5f;
    const float halfHeight = sides + window.height * 0.5f;
    const fw::Vec2 corners[4] = {centre + fw::Vec2(halfWidth, -halfHeight), centre + fw::Vec2(-halfWidth, -halfHeight),
                                 centre + fw::Vec2(-halfWidth, halfHeight), centre + fw::Vec2(halfWidth, halfHeight)};
    fw::Vec2 low(corners[0].rotateByAngle(centre, -angle));
    fw::Vec2 high(low);
    for (const fw::Vec2& corner : corners) {
        const fw::Vec2 turned = corner.rotateByAngle(centre, -angle);
        low = fw::Vec2(std::min(low.x, turned.x), std::min(low.y, turned.y));
        high = fw::Vec2(std::max(high.x, turned.x), std::max(high.y, turned.y));
    }
    const fw::Vec2 boxed[4] = {fw::Vec2(high.x, low.y), low, fw::Vec2(low.x, high.y), high};
    const fw::Vec2 layerOrigin = gameLayer->getPosition() + offset;
    for (int i = 0; i < 4; ++i) {
        frame.corners[i] = boxed[i].rotateByAngle(centre, -angle) - layerOrigin;
    }
    frame.angle = angle;
    return frame;
}

void JXPScreenScene::checkDeletion(JXPObject* object) { checkDeletion(object, buildDeletionFrame()); }

// The object's segment through its centre across each tested edge: a crossing beyond the segment's
// far end means the whole object lies past that edge. The edge ahead (P3-P0) is never tested.
void JXPScreenScene::checkDeletion(JXPObject* object, const DeletionFrame& frame)
{
    if (!object || isExemptFromDeletion(object)) {
        return;
    }
    const fw::Rect rect = object->getFieldRect();
    const fw::Vec2 middle(rect.getMidX(), rect.getMidY());
    for (int i = 0; i < 3; ++i) {
        if ((i == 1 && !frame.backEnabled) || (i != 1 && !frame.sidesEnabled)) {
            continue;
        }
        const float direction = -frame.angle - kScreenSceneHalfPi - static_cast<float>(i) * kScreenSceneHalfPi;
        const fw::Vec2 extent(std::cos(direction) * rect.size.width * 0.5f, std::sin(direction) * rect.size.height * 0.5f);
        float s = -1.0f;
        float t = -1.0f;
        if (fw::Vec2::isLineIntersect(middle + extent, middle - extent, frame.corners[i], frame.corners[i + 1], &s, &t) &&
            s > 1.0f) {
            object->setState(JXPObject::kStateRemove);
            return;
        }
    }
}

// ---- flash and shake --------------------------------------------------------------------------------

void JXPScreenScene::setFlash(float seconds)
{
    debugLog("[JXPScreenScene] - flash: %f", static_cast<double>(seconds));
    flashTime = seconds;
    flashDuration = seconds;
    if (seconds == 0.0f && flashSprite) {
        setFlashOpacity(0);
    }
}

void JXPScreenScene::setShake(float seconds)
{
    debugLog("[JXPScreenScene] - shake: %f", static_cast<double>(seconds));
    shakeTime = seconds;
    if (seconds == 0.0f) {
        setPosition(0.0f, 0.0f);
    }
}

// Full opacity at the start, falling linearly to 0 over the flash.
void JXPScreenScene::updateFlash(float dt)
{
    if (!flashSprite) {
        return;
    }
    if (flashTime > 0.0f && flashDuration > 0.0f) {
        setFlashOpacity(truncateToLowByte(flashTime / flashDuration * 255.0f));
        flashTime -= dt;
    } else {
        setFlashOpacity(0);
    }
}

void JXPScreenScene::setFlashOpacity(std::uint8_t opacity)
{
    flashSprite->setOpacity(opacity);
    flashSprite->setVisible(opacity > 0);
}

// Full amplitude while more than a second is left, fading during the last second. The whole
// screen layer moves; a shake that runs out leaves it where its last frame put it.
void JXPScreenScene::updateShake(float dt)
{
    if (shakeTime <= 0.0f) {
        return;
    }
    const double scale = static_cast<double>(kShakeAmplitude) * static_cast<double>(std::clamp(shakeTime, 0.0f, 1.0f));
    const double x = noise1(static_cast<double>((shakeTime + 200.0f) * 16.0f)) * scale;
    const double y = noise1(static_cast<double>((shakeTime + 150.0f) * 16.0f)) * scale;
    setPosition(static_cast<float>(x), static_cast<float>(y));
    shakeTime -= dt;
}
