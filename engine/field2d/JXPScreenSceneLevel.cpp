// The level of a game field: level sections chosen along the gameplay direction, the creation
// queue that makes their objects twenty at a time, the links between made objects, and the level
// start that builds (or rebuilds) the level from its start section or a saved checkpoint.
#include "JXPObjectGroup.h"
#include "JXPScreenScene.h"

#include "JXDebugLog.h"
#include "JXGraphicsUtils.h"
#include "JXPObjectBackgroundLayer.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelLinker.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectLabel.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXModelSpriteContainer.h"
#include "JXPCheckpointTable.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetMirror.h"
#include "JXPObjectButton.h"
#include "JXPObjectText.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPSettingsController.h"
#include "JXSound.h"
#include "JXTruncate.h"
#include "base/AffineTransform.h"
#include "base/Crt.h"
#include "base/__Array.h"
#include "menu/Menu.h"
#include "scene/Sprite.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Scene points ahead of the view to which a level start fills the sections.
constexpr float kFirstSpawnHorizon = 1400.0f;
constexpr int kObjectsPerCall = 20;
// Cool-down passes a choice makes while no section is eligible.
constexpr int kCooldownPasses = 21;
// Scene points before a checkpoint at which the section in front of it is chosen.
constexpr float kBeforeCheckpoint = 100.0f;
constexpr float kLevelPointsToMetres = 0.05f;
// From 2^26 metres on, a float's step (8 metres there) is more than twice the largest move Box2D
// makes a body take in one step: no body there ever moves, so no level is played from there.
constexpr float kStillBodyMetres = 67108864.0f;
static_assert(kStillBodyMetres * FLT_EPSILON > 2.0f * b2_maxTranslation);
constexpr float kPlayableReach = kStillBodyMetres / kLevelPointsToMetres;
constexpr int kSectionButtonZOrder = 0;
constexpr int kIdleSoundKind = 1;

constexpr int kLevelKindCharacter = 1;
constexpr int kLevelKindPowerup = 4;
constexpr int kLevelKindBackground = 8;
constexpr int kLevelKindText = 64;
constexpr int kLevelKindMirror = 2048;

const fw::Color3B kPressedTint(128, 128, 128);
const fw::Color3B kDisabledTint(60, 60, 60);

bool isOfKind(const fw::Node* node, int kind)
{
    const auto* object = dynamic_cast<const JXPObject*>(node);
    return object && object->getType() == kind;
}

// The last made node whose tag is the id: a later object of the same model wins.
fw::Node* lastMadeWithTag(const fw::__Array& made, int tag)
{
    for (unsigned i = made.count(); i > 0; --i) {
        auto* node = dynamic_cast<fw::Node*>(made.getObjectAtIndex(i - 1));
        if (node && node->getTag() == tag) {
            return node;
        }
    }
    return nullptr;
}

bool isAncestorOf(const fw::Node* ancestor, const fw::Node* node)
{
    for (const fw::Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- the section queue --------------------------------------------------------------------------

float JXPScreenScene::addLevelSection(const std::shared_ptr<JXModelLevelSection>& section, float distance)
{
    if (!section) {
        return 0.0f;
    }
    debugLog("add level section: %u", static_cast<unsigned>(section->getId()));
    section->placementDistance = distance;
    SectionQueueEntry entry;
    entry.offset = gameplaySettings->getGameplayDirection() * distance;
    entry.section = section;
    entry.madeObjects = fw::__Array::create();
    entry.madeObjects->retain();
    sectionQueue.push_back(std::move(entry));
    // A width that is not a number would stop every later comparison with the queued distance.
    const float width = section->getWidth();
    return std::isfinite(width) ? width : 0.0f;
}

void JXPScreenScene::queueStartSection()
{
    if (levelSections.empty() || !levelSections.front()) {
        return;
    }
    const std::shared_ptr<JXModelLevelSection> first = levelSections.front();
    currentNavigator()->setStartSceneId(first->getId());
    queuedDistance += addLevelSection(first, queuedDistance);
    drainObjectCreationQueue("[start] updaing object creation queue");
}

void JXPScreenScene::drainObjectCreationQueue(const char* logLine)
{
    do {
        debugLog("%s", logLine);
    } while (!updateObjectCreationQueue());
}

// A section that does not move the queued distance on would be queued again at every fixed
// step, all its objects at one place; such sections are only ever placed on purpose (start and
// checkpoint sections).
bool JXPScreenScene::hasStreamableWidth(const JXModelLevelSection& section)
{
    const float width = section.getWidth();
    if (std::isfinite(width) && width > 0.0f) {
        return true;
    }
    if (unstreamableSections.insert(section.getId()).second) {
        debugLog("[JXPScreenScene] level section %d: \"Width\" %f is not a positive number; it is never streamed",
                 section.getId(), static_cast<double>(width));
    }
    return false;
}

std::vector<std::size_t> JXPScreenScene::collectEligibleSections(float distance, bool useCooldown)
{
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < levelSections.size(); ++i) {
        const std::shared_ptr<JXModelLevelSection>& section = levelSections[i];
        if (!section || section->isInitSection() || section->isMuted()) {
            continue;
        }
        const float start = section->getStartDistance();
        const float end = section->getEndDistance();
        const bool inWindow = (start <= distance && distance < end) || (start <= distance && end < 0.0f);
        if (!inWindow && !section->isSolo()) {
            continue;
        }
        if (!hasStreamableWidth(*section)) {
            continue;
        }
        if (useCooldown && section->playCooldownCounter > 0) {
            continue;
        }
        eligible.push_back(i);
    }
    return eligible;
}

std::shared_ptr<JXModelLevelSection> JXPScreenScene::pickLevelSection(float distance)
{
    if (levelSections.empty()) {
        return nullptr;
    }
    std::vector<std::size_t> eligible = collectEligibleSections(distance, true);
    for (int pass = 0; eligible.empty() && pass < kCooldownPasses; ++pass) {
        decrementSectionCooldowns();
        eligible = collectEligibleSections(distance, true);
    }
    if (eligible.empty()) {
        return nullptr;
    }
    const auto r = static_cast<unsigned>(fw::rand());
    const std::shared_ptr<JXModelLevelSection>& section = levelSections[eligible[r % eligible.size()]];
    section->playCooldownCounter = section->getPlayCooldown();
    return section;
}

void JXPScreenScene::decrementSectionCooldowns()
{
    for (const std::shared_ptr<JXModelLevelSection>& section : levelSections) {
        if (section && section->playCooldownCounter > 0) {
            --section->playCooldownCounter;
        }
    }
}

// ---- the object creation queue ------------------------------------------------------------------

// The first record makes its next twenty objects and goes to the back of the queue, so queued
// sections are made in turns; the call that reaches the end of a section completes it.
bool JXPScreenScene::updateObjectCreationQueue()
{
    if (sectionQueue.empty()) {
        return true;
    }
    SectionQueueEntry entry = sectionQueue.front();
    const int end = entry.nextIndex + kObjectsPerCall;
    for (int i = entry.nextIndex; i < end; ++i) {
        if (static_cast<std::size_t>(i) >= entry.section->getObjects().size()) {
            sectionQueue.pop_front();
            completeSection(entry);
            return true;
        }
        const std::shared_ptr<JXModelObject> model = entry.section->getObject(static_cast<std::size_t>(i));
        if (model && !model->isHidden()) {
            makeSectionObject(entry, model);
        }
    }
    sectionQueue.pop_front();
    entry.nextIndex = end;
    sectionQueue.push_back(std::move(entry));
    return false;
}

// By exact class: texts, buttons and groups are made here; everything else by the asset object
// factory, with its movement off until the whole section exists.
void JXPScreenScene::makeSectionObject(SectionQueueEntry& entry, const std::shared_ptr<JXModelObject>& model)
{
    fw::Node* made = nullptr;
    const auto type = model->typeId();
    if (type == JXModelObjectLabel::staticTypeId()) {
        made = makeSectionText(model, entry.offset);
    } else if (type == JXModelObjectButton::staticTypeId()) {
        made = makeSectionButton(model);
    } else if (type == JXModelObjectGroup::staticTypeId()) {
        made = makeSectionGroup(model);
    } else if (JXPObject* object = createObjectFromModel(model, entry.section->getId(), entry.offset, true)) {
        object->setEnabled(false);
        made = object;
    }
    if (made) {
        entry.madeObjects->addObject(made);
    }
}

fw::Node* JXPScreenScene::makeSectionText(const std::shared_ptr<JXModelObject>& model, const fw::Vec2& offset)
{
    JXPObjectText* text = JXPObjectText::create(modelCastExact<JXModelObjectLabel>(model));
    if (!text) {
        return nullptr;
    }
    text->setPositionOffset(offset);
    text->setTag(model->getId());
    gameLayer->addChild(text, model->getZDepth());
    text->setGameLayer(gameLayer);
    text->update(0.0f);
    return text;
}

// A button keeps the place the model gives it on the screen, whatever the section's offset, in
// a menu of its own like the buttons of the UI screens.
fw::Node* JXPScreenScene::makeSectionButton(const std::shared_ptr<JXModelObject>& model)
{
    const auto buttonModel = modelCastExact<JXModelObjectButton>(model);
    fw::Menu* menu = fw::Menu::create(buttonModel->isBlockTouch());
    menu->setAnchorPoint(fw::Vec2(0.0f, 0.0f));
    menu->setPosition(fw::Vec2(0.0f, 0.0f));
    menu->setTag(kButtonMenuTag);

    const std::shared_ptr<JXModelSpriteContainer> image = buttonModel->getImage();
    fw::Sprite* normal = image ? image->getSprite(1.0f, true) : nullptr;
    fw::Sprite* selected = nullptr;
    fw::Sprite* disabled = nullptr;
    if (normal) {
        selected = image->getSprite(1.0f, true);
        disabled = image->getSprite(1.0f, true);
        selected->setColor(kPressedTint);
        disabled->setColor(kDisabledTint);
    } else {
        // Without a picture the button is an invisible area that still takes touches.
        normal = createSolidColorSprite(fw::Size(100.0f, 100.0f), fw::Color4B(0, 0, 0, 0));
    }
    JXPObjectButton* button = JXPObjectButton::create(normal, selected, disabled);
    button->setPosition(buttonModel->isStickToEdge() ? buttonModel->getAnchoredPosition(0.0f, 0)
                                                     : buttonModel->getPosition(0.0f, 0));
    button->setRotation(buttonModel->getRotation(0.0f, 0));
    const fw::Vec2 scale = buttonModel->getScale(0.0f, 0);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    button->setAutohide(buttonModel->getAutohide());
    button->setTarget(this, menu_selector(JXPScreen::onButtonActivated));
    button->setModel(buttonModel);
    button->update(0.0f);
    menu->addChild(button, kSectionButtonZOrder);
    gameLayer->addChild(menu, model->getZDepth());
    return menu;
}

fw::Node* JXPScreenScene::makeSectionGroup(const std::shared_ptr<JXModelObject>& model)
{
    JXPObjectGroup* group = JXPObjectGroup::create(modelCastExact<JXModelObjectGroup>(model));
    gameLayer->addChild(group, model->getZDepth());
    group->setGameLayer(gameLayer);
    return group;
}

// Everything of the section moves at once, then the linkers join what was made. Made entries
// that are not game objects (the menus of buttons) have no movement to switch on.
void JXPScreenScene::completeSection(SectionQueueEntry& entry)
{
    for (unsigned i = 0; i < entry.madeObjects->count(); ++i) {
        if (auto* object = dynamic_cast<JXPObject*>(entry.madeObjects->getObjectAtIndex(i))) {
            object->setEnabled(true);
        }
    }
    linkSectionObjects(entry);
    entry.madeObjects->removeAllObjects();
    entry.madeObjects->release();
    entry.madeObjects = nullptr;
}

void JXPScreenScene::linkSectionObjects(const SectionQueueEntry& entry)
{
    for (const std::shared_ptr<JXModel>& child : entry.section->getChildren()) {
        const auto linker = modelCastExact<JXModelLinker>(child);
        if (!linker) {
            continue;
        }
        const std::shared_ptr<JXModelObject> modelA = linker->getObjectA();
        const std::shared_ptr<JXModelObject> modelB = linker->getObjectB();
        if (!modelA || !modelB) {
            continue;
        }
        fw::Node* a = lastMadeWithTag(*entry.madeObjects, modelA->getId());
        fw::Node* b = lastMadeWithTag(*entry.madeObjects, modelB->getId());
        if (a && b) {
            linkObjects(a, b, linker);
        } else if (!a && b && modelA->typeId() == JXModelObjectAssetPowerup::staticTypeId()) {
            // What hangs on a power-up that is not there goes too.
            b->removeFromParentAndCleanup(true);
        }
    }
}

// ---- links --------------------------------------------------------------------------------------

void JXPScreenScene::linkObjects(fw::Node* a, fw::Node* b, const std::shared_ptr<JXModelLinker>& linker, bool logMotor)
{
    if (!a || !b || !linker) {
        return;
    }
    if (a == b) {
        debugLog("[JXPScreenScene] linker %d joins an object to itself: not linked", linker->getId());
        return;
    }
    const auto* objectB = dynamic_cast<const JXPObject*>(b);
    const auto* assetB = dynamic_cast<const JXPObjectAsset*>(b);
    const bool attach = (objectB && (objectB->getType() == kLevelKindText || objectB->isSpawnedByCharacter())) ||
                        (assetB && assetB->isLinearMovement());
    if (attach) {
        if (isAncestorOf(b, a)) {
            debugLog("[JXPScreenScene] linker %d would attach an object under itself: not linked", linker->getId());
            return;
        }
        attachKeepingPlace(a, b);
    } else {
        joinWithMotor(a, b, linker, logMotor);
    }
}

// b becomes a child of a with its world placement kept in the additional transform; a body of
// b then follows the node.
void JXPScreenScene::attachKeepingPlace(fw::Node* a, fw::Node* b)
{
    const fw::AffineTransform t =
        fw::AffineTransformConcat(b->getNodeToWorldAffineTransform(), fw::AffineTransformInvert(a->getNodeToWorldAffineTransform()));
    b->retain();
    b->removeFromParentAndCleanup(false);
    b->setPosition(0.0f, 0.0f);
    b->setRotation(0.0f);
    b->setScale(1.0f);
    a->addChild(b);
    b->release();
    b->setAdditionalTransform(t);
    if (!isOfKind(b, kLevelKindText)) {
        if (auto* asset = dynamic_cast<JXPObjectAsset*>(b)) {
            asset->setFollowsNode(true);
        }
    }
}

void JXPScreenScene::joinWithMotor(fw::Node* a, fw::Node* b, const std::shared_ptr<JXModelLinker>& linker, bool logMotor)
{
    auto* objectA = dynamic_cast<JXPObject*>(a);
    auto* objectB = dynamic_cast<JXPObject*>(b);
    // A linked object needs its body even where the factory's rules would skip it.
    for (JXPObject* object : {objectA, objectB}) {
        auto* asset = dynamic_cast<JXPObjectAsset*>(object);
        if (asset && !asset->getBody()) {
            asset->initPhysics(world, false);
        }
    }
    b2Body* bodyA = objectA ? objectA->getBody() : nullptr;
    b2Body* bodyB = objectB ? objectB->getBody() : nullptr;
    if (!bodyA || !bodyB) {
        return;
    }
    // Box2D stops the program on a joint between a body and itself.
    if (bodyA == bodyB) {
        debugLog("[JXPScreenScene] linker %d joins a body to itself: not linked", linker->getId());
        return;
    }
    const fw::Vec2 anchor = b->getPosition();
    b2RevoluteJointDef definition;
    definition.Initialize(bodyA, bodyB, b2Vec2(anchor.x * kLevelPointsToMetres, anchor.y * kLevelPointsToMetres));
    auto* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&definition));
    if (!joint) {
        return;
    }
    joint->SetMaxMotorTorque(linker->getTorque());
    if (linker->isButtonActivated()) {
        joint->EnableMotor(true);
        JXPInputController::getInstance()->addMotor(joint, linker);
    } else {
        joint->EnableMotor(linker->getSpeed() != 0.0f);
        joint->SetMotorSpeed(-linker->getSpeed());
    }
    if (logMotor) {
        debugLog("Created motor at: %f %f", static_cast<double>(anchor.x), static_cast<double>(anchor.y));
    }
}

// ---- objects from models ------------------------------------------------------------------------

JXPObject* JXPScreenScene::createObjectFromModel(const std::shared_ptr<JXModelObject>& model, int sectionId,
                                                 const fw::Vec2& offset, bool startSectionOnly)
{
    JXPObjectAsset* object = JXPObjectAsset::create(model);
    if (!object) {
        return nullptr;
    }
    // Characters come only from the start section.
    if (startSectionOnly && object->getType() == kLevelKindCharacter &&
        sectionId != currentNavigator()->getStartSceneId()) {
        object->setState(JXPObject::kStateRemove);
        return nullptr;
    }
    object->setSpawnedByCharacter(model->hasSpawnerComponent());
    object->setLevelSectionId(sectionId);
    object->setPosition(object->getPosition() + offset);
    object->setTag(model->getId());
    // A checkpoint that was already reached is not made again.
    if (object->getType() == kLevelKindPowerup) {
        const auto powerup = std::dynamic_pointer_cast<JXModelObjectAssetPowerup>(object->getModel());
        const JXPCheckpoint* checkpoint = JXPCheckpointTable::getCurrent();
        if (powerup && checkpoint && powerup->getPowerupType() == "kPowerupCheckpoint" &&
            object->getPosition() == fw::Vec2(checkpoint->positionX, checkpoint->positionY)) {
            return nullptr;
        }
    }
    gameLayer->addChild(object, model->getZDepth());
    object->setGameLayer(gameLayer);
    object->initPhysics(world, true);
    object->update(0.0f);
    if (object->getType() == kLevelKindMirror) {
        if (auto* mirror = dynamic_cast<JXPObjectAssetMirror*>(object)) {
            mirrors.push_back(mirror);
        }
    }
    return object;
}

void JXPScreenScene::createStartCharacters(int sectionId)
{
    fw::__Array* characters = JXPInputController::getInstance()->getCharacters();
    if (characters && characters->count() > 0) {
        return;
    }
    JXModelController* models = JXModelController::getInstance();
    const auto section = models->getModel<JXModelLevelSection>(sectionId);
    if (!section) {
        return;
    }
    std::shared_ptr<JXModel> screen;
    for (const std::shared_ptr<JXModel>& parent : section->getParents()) {
        if (modelCastExact<JXModelScreenScene>(parent)) {
            screen = parent;
            break;
        }
    }
    if (!screen) {
        return;
    }
    for (const std::shared_ptr<JXModelLevelSection>& init : models->getModels<JXModelLevelSection>()) {
        if (!init || !init->isInitSection()) {
            continue;
        }
        const std::vector<std::shared_ptr<JXModel>> parents = init->getParents();
        if (std::find(parents.begin(), parents.end(), screen) == parents.end()) {
            continue;
        }
        for (const std::shared_ptr<JXModel>& child : init->getChildren()) {
            const auto character = modelCastExact<JXModelObjectAssetCharacter>(child);
            if (character && !character->isHidden()) {
                createObjectFromModel(character, init->getId(), fw::Vec2(0.0f, 0.0f), false);
            }
        }
    }
}

// ---- the level start ----------------------------------------------------------------------------

void JXPScreenScene::startLevel()
{
    inputController->reset();
    gameLayer->resetFromModel();
    gameLayer->setPosition(0.0f, 0.0f);
    gameLayer->setSmoothing(1.0f);
    slowDownStep = 0.0f;
    lastDistanceMark = kNoDistanceMark;
    gameOverCountdown = generalSettings->getSelectedCharacterGameOverDelay();
    setFlash(0.0f);
    setShake(0.0f);

    clearLevel();
    inputController->clearMotors();
    inputController->clearActionObjects();
    decrementSectionCooldowns();
    JXSound::stopAll(kIdleSoundKind, false);

    paused = false;
    gameEnded = false;
    spawnHorizon = kFirstSpawnHorizon;
    queuedDistance = 0.0f;

    const int startId = currentNavigator()->getStartSceneId();
    queueSectionsOfId(startId);
    restoreCheckpoint();
    restoreScores();
    gameplaySettings->setGameSpeed(gameplaySettings->getGameSpeedMin());
    magnetActive = false;
    refillPowerupButtons();
    fillSpawnHorizon();
    drainObjectCreationQueue("updaing object creation queue");
    createStartCharacters(startId);
    if (const std::shared_ptr<JXModelScreenScene> model = getSceneModel()) {
        gameLayer->setSmoothing(model->getCameraSmooth());
    }
    JXPSettingsController::getInstance()->save();
}

// Every game object but the background layers goes (state 7 on its way out); the layers return to
// their start positions.
void JXPScreenScene::clearLevel()
{
    std::vector<fw::Node*> removed;
    for (fw::Node* child : gameLayer->getChildren()) {
        if (!isOfKind(child, kLevelKindBackground)) {
            child->retain();
            removed.push_back(child);
        }
    }
    for (fw::Node* node : removed) {
        node->removeFromParent();
        if (auto* object = dynamic_cast<JXPObject*>(node)) {
            object->setState(JXPObject::kStateRemove);
        }
        // The mirror list must not outlive the mirrors it draws into.
        mirrors.erase(std::remove(mirrors.begin(), mirrors.end(), dynamic_cast<JXPObjectAssetMirror*>(node)),
                      mirrors.end());
        node->release();
    }
    for (JXPObjectBackgroundLayer* layer : backgroundLayers) {
        layer->reset();
    }
}

// The sections the navigator names by id come first; without an id, or when none has it, the
// first section of the level.
void JXPScreenScene::queueSectionsOfId(int startId)
{
    bool queued = false;
    if (startId != 0) {
        const std::vector<std::shared_ptr<JXModelLevelSection>> sections = levelSections;
        for (const std::shared_ptr<JXModelLevelSection>& section : sections) {
            if (!section || section->getId() != startId) {
                continue;
            }
            queued = true;
            queuedDistance += addLevelSection(section, queuedDistance);
            drainObjectCreationQueue("[destinetion] updaing object creation queue");
        }
    }
    if (!queued) {
        queueStartSection();
    }
}

// With a saved checkpoint the level resumes there: a section just before it, the checkpoint's own
// section, the characters at the saved position and the view where it was.
void JXPScreenScene::restoreCheckpoint()
{
    const JXPCheckpoint* checkpoint = JXPCheckpointTable::getCurrent();
    if (!checkpoint || (checkpoint->positionX == 0.0f && checkpoint->positionY == 0.0f)) {
        return;
    }
    const fw::Vec2 position(checkpoint->positionX, checkpoint->positionY);
    const fw::Vec2 camera(checkpoint->secondPointX, checkpoint->secondPointY);
    const float distance = checkpoint->sectionOffset;
    const auto own = JXModelController::getInstance()->getModel<JXModelLevelSection>(checkpoint->sectionId);
    const bool ownQueued = own && !own->isInitSection();
    // A width that is not finite is queued as 0.
    const float ownWidth = ownQueued && std::isfinite(own->getWidth()) ? own->getWidth() : 0.0f;
    if (!isPlayableCheckpoint(position, camera, distance, ownWidth, ownQueued)) {
        debugLog("[JXPScreenScene] the saved checkpoint (position %f %f, camera %f %f, distance %f) lies beyond "
                 "where the level can be played from it; the level starts from its beginning",
                 static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(camera.x),
                 static_cast<double>(camera.y), static_cast<double>(distance));
        return;
    }
    const float startDistance = queuedDistance;
    queuedDistance = distance;

    const std::shared_ptr<JXModelLevelSection> before = pickLevelSection(distance - kBeforeCheckpoint);
    if (before && !before->isInitSection()) {
        queuedDistance = distance - before->getWidth();
        queuedDistance += addLevelSection(before, queuedDistance);
        drainObjectCreationQueue("updaing object creation queue");
    }
    if (ownQueued) {
        queuedDistance += addLevelSection(own, queuedDistance);
    } else {
        queuedDistance = startDistance;
    }
    drainObjectCreationQueue("updaing object creation queue");

    inputController->placeCharacters(position);
    debugLog("Restore Camera Positon: %f %f", static_cast<double>(camera.x), static_cast<double>(camera.y));
    gameLayer->setPosition(camera);
    // The horizon moves with the view along the level, as it does in play: a view high above the
    // level's line queues no more sections than one level with it.
    spawnHorizon += std::fabs(gameplaySettings->getGameplayDirection().dot(camera));
    for (JXPObjectBackgroundLayer* layer : backgroundLayers) {
        layer->setPosition(layer->getPosition() - camera);
    }
    gameLayer->setTarget(inputController->getFocusPoint());
}

// Saved settings are outside input, and the level start fills the horizon one section a frame: a
// checkpoint read back is played from only when that takes the frames of the first horizon. So
// every number is finite and lies where bodies still move, and the view and the characters are,
// along the level, within the first horizon of the end of the checkpoint's own section (of the
// start section without one), where the level keeps the checkpoints it saves. The camera follows
// the characters in the fill's first frame, so they count as much as the view. Across the level
// (a hero high above its line) nothing is filled, so any height bodies move at is played from.
bool JXPScreenScene::isPlayableCheckpoint(const fw::Vec2& position, const fw::Vec2& camera, float distance,
                                          float ownWidth, bool ownQueued) const
{
    for (float number : {position.x, position.y, camera.x, camera.y, distance}) {
        if (!(std::fabs(number) < kPlayableReach)) {
            return false;
        }
    }
    const float sectionsEnd = ownQueued ? distance + ownWidth : queuedDistance;
    const float reach = sectionsEnd + kFirstSpawnHorizon;
    const fw::Vec2 direction = gameplaySettings->getGameplayDirection();
    return std::fabs(direction.dot(camera)) <= reach && direction.dot(position) <= reach;
}

// On the game field the current record is the global one; both go back to their checkpoint values.
void JXPScreenScene::restoreScores()
{
    JXPScoreTable::getCurrentRecord().restoreCheckpoint();
    JXPScoreTable::getRecord("").restoreCheckpoint();
}

// Power-up buttons placed on a screen with "Refill At Start" raise the stored count of their
// power-up to "Max Refill"; a larger count stays.
void JXPScreenScene::refillPowerupButtons()
{
    JXModelController* models = JXModelController::getInstance();
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    for (const std::shared_ptr<JXModelObjectButtonPowerup>& button : models->getModels<JXModelObjectButtonPowerup>()) {
        if (!button || !JXModelScreen::findParentScreen(button) || !button->isRefillAtStart()) {
            continue;
        }
        const auto powerup = models->getModel<JXModelAssetPowerup>(button->getPowerupSelection());
        if (powerup && static_cast<float>(settings->getInventoryCount(powerup)) < button->getMaxRefill()) {
            settings->setInventoryCount(powerup, truncateTo<int>(button->getMaxRefill()));
        }
    }
}

// Whole frames until the sections reach the horizon; a frame that queues nothing ends it (no
// section fits there yet).
void JXPScreenScene::fillSpawnHorizon()
{
    while (spawnHorizon > queuedDistance) {
        const float before = queuedDistance;
        update(0.0f);
        if (queuedDistance == before) {
            break;
        }
    }
}
