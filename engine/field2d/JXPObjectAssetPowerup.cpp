/*
 * Runs a collectable from the contact with a character to its removal from the field. The contact
 * stores the collector and a pending state; the next update activates the power-up, which shows
 * its animation, plays its sound, adds the reward and applies the effect named by the model's type
 * string. Later updates move it, float the reward numbers and count the duration down. At zero the
 * state turns dead, which undoes the effect, and removal follows at once or after the numbers have
 * floated. The collector pointer is shared by most steps and is cleared through the collector's
 * removal callback.
 */
#include "JXPObjectAssetPowerup.h"

#include "JXDebugLog.h"
#include "JXModelAnimation.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelSound.h"
#include "JXOneShotSound.h"
#include "JXPAnimationObject.h"
#include "JXPBodyWrites.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPScoreTable.h"
#include "JXPScreenScene.h"
#include "JXScreenNavigatorAccess.h"
#include "JXSound.h"
#include "app/Director.h"
#include "base/__Array.h"
#include "label/LabelBMFont.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kStateIdle = 0;
constexpr int kStateActive = 1;
// Kinds are bit masks. A kind of 1 may collect; a kind of 17 (1 + 16) has the character bit but is
// turned away in beginContact.
constexpr int kCharacterKindBit = 1;
constexpr int kSpawnedCopyKindBit = 16;
// The state key of the character's power-up replacement animation.
constexpr int kReplacementStateKey = 1;
constexpr int kOneShotSoundKind = 1;
constexpr float kPowerupMetresPerPoint = 0.05f;
// The strike's push, Box2D metres per second along the screen's long side.
constexpr float kStrikePush = 30.0f;
// The reward numbers float along (t x 60, sin(t x pi) x 60 - t x 20) points for one second.
constexpr float kLabelRun = 60.0f;
constexpr float kLabelRise = 60.0f;
constexpr float kLabelSink = 20.0f;
constexpr float kPi = 3.14159265358f;
// The restart of a checkpoint power-up: back to the last checkpoint, keeping the run.
constexpr int kRestartAtCheckpoint = 4;

// The type strings are compared with the model's text as a whole. A type that applyKind has no
// branch for still gets its animation, sound, camera effects and reward.
constexpr char kPowerupCoin[] = "kPowerupCoin";
constexpr char kPowerupNone[] = "kPowerupNone";
constexpr char kPowerupMagnet[] = "kPowerupMagnet";
constexpr char kPowerupStrike[] = "kPowerupStrike";
constexpr char kPowerupInvincibility[] = "kPowerupInvincibility";
constexpr char kPowerupKillAllEnemies[] = "kPowerupKillAllEnemies";
constexpr char kPowerupCheckpoint[] = "kPowerupCheckpoint";
constexpr char kPowerupRestartCheckpoint[] = "kPowerupRestartCheckpoint";
constexpr char kPowerupNextCheckpoint[] = "kPowerupNextCheckpoint";
constexpr char kPowerupGameplay[] = "kPowerupGameplay";
constexpr char kPowerupEndGame[] = "kPowerupEndGame";
// Both placements are compared with the same model string, so at most one of them holds. With
// neither, the power-up stays where it was placed.
constexpr char kPowerupCharacterConstraint[] = "kPowerupCharacterConstraint";
constexpr char kPowerupScreenConstraint[] = "kPowerupScreenConstraint";
constexpr char kReplaceBehaviour[] = "kReplaceBehaviour";
constexpr char kOverlayBehaviour[] = "kOverlayBehaviour";

JXPScreenScene* powerupRunningField() { return JXScreenNavigatorAccess::currentGameField(); }

// Whether a registered character is alive; true before any character (and without a controller).
bool liveCharacterExists()
{
    JXPInputController* controller = JXPInputController::peekInstance();
    return !controller || controller->hasLiveCharacter();
}

// Every registered player character (actors are not); the list is copied, so the visit may change
// the registry.
template <class Visit>
void powerupForEachCharacter(Visit visit)
{
    JXPInputController* controller = JXPInputController::peekInstance();
    fw::__Array* characters = controller ? controller->getCharacters() : nullptr;
    if (!characters) {
        return;
    }
    // The cast leaves out registered objects of other classes. The found pointers are not
    // retained, so a visit must not delete a character that is still to come.
    std::vector<JXPObjectAssetCharacter*> found;
    for (std::size_t i = 0; i < characters->count(); ++i) {
        if (auto* character = dynamic_cast<JXPObjectAssetCharacter*>(characters->getObjectAtIndex(i))) {
            found.push_back(character);
        }
    }
    for (JXPObjectAssetCharacter* character : found) {
        visit(character);
    }
}

void stopAndDetach(JXPAnimationObject* animation)
{
    if (animation) {
        animation->stop();
        animation->removeFromParent();
    }
}

std::uint8_t opacityByte(float fraction)
{
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined. A fraction of 0.5 gives 127, and a negative one, from a label past its run, gives
    // 0.
    return static_cast<std::uint8_t>(std::clamp(fraction * 255.0f, 0.0f, 255.0f));
}

// The shared field rectangle of every power-up, centred on the origin; zero until the first
// power-up with an idle animation is asked.
fw::Rect& sharedFieldRect()
{
    static fw::Rect rect(0.0f, 0.0f, 0.0f, 0.0f);
    return rect;
}

bool isZeroRect(const fw::Rect& rect)
{
    return rect.origin.x == 0.0f && rect.origin.y == 0.0f && rect.size.width == 0.0f && rect.size.height == 0.0f;
}

}  // namespace

// ---- construction and destruction ---------------------------------------------------------------

JXPObjectAssetPowerup::JXPObjectAssetPowerup(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    // These three settings hold even when the model is not a power-up model; such an object then
    // gets no animations, labels or duration.
    setType(kKind);
    linearMovement = true;
    collisionType = kCharacterCollision;
    const std::shared_ptr<JXModelObjectAssetPowerup> placed = powerupModel();
    if (!placed) {
        return;
    }
    makeIdleAnimation(*placed);
    makeStartAnimation(*placed);
    makeRewardLabels(*placed);
    readPlacementAndDuration(*placed);
}

JXPObjectAssetPowerup::~JXPObjectAssetPowerup()
{
    if (startSound) {
        // It plays on by itself; it must not call back into this power-up.
        startSound->setFinishCallback(nullptr);
        startSound = nullptr;
    }
    // Deactivation needs the animations and the collector, so it comes before either is given up.
    if (active) {
        deactivate();
    }
    if (idleAnimation) {
        idleAnimation->release();
        idleAnimation = nullptr;
    }
    if (startAnimation) {
        // The callback captures this power-up, and another owner may keep the animation alive
        // after the release below, so it is cleared first.
        startAnimation->animationEndedCallback = nullptr;
        if (collector) {
            takeStartAnimationOffCollector();
        }
        startAnimation->release();
        startAnimation = nullptr;
    }
    // The collector holds a callback keyed by this object. Left registered, it would call into a
    // destroyed power-up when the collector is removed.
    if (collector) {
        releaseCollector();
    }
}

std::shared_ptr<JXModelObjectAssetPowerup> JXPObjectAssetPowerup::powerupModel() const
{
    return std::dynamic_pointer_cast<JXModelObjectAssetPowerup>(getModel());
}

void JXPObjectAssetPowerup::makeIdleAnimation(const JXModelObjectAssetPowerup& model)
{
    const std::shared_ptr<JXModelAnimation> animation = model.getIdleAnimation();
    if (!animation) {
        return;
    }
    idleAnimation = JXPAnimationObject::create(animation, this, true);
    addChild(idleAnimation);
    idleAnimation->setOpacity(model.getOpacity(0.0f, 0));
    // This reference keeps the animation for the power-up after stopAndDetach has taken it off its
    // parent. The destructor gives it back.
    idleAnimation->retain();
}

void JXPObjectAssetPowerup::makeStartAnimation(const JXModelObjectAssetPowerup& model)
{
    const std::shared_ptr<JXModelAnimation> animation = model.getStartAnimation();
    if (!animation) {
        return;
    }
    startAnimation = JXPAnimationObject::create(animation, this, true);
    // The start animation gets no parent here; until activation this reference is what the
    // power-up holds it by.
    startAnimation->retain();
    startAnimation->setVisible(false);
    // Stored on the node now and read back by showStartAnimation, which passes it to addChild.
    startAnimation->setLocalZOrder(model.getZDepth());
    // A looping animation has no end to report, so it stays up until deactivation takes it away.
    if (!animation->getLoop()) {
        startAnimation->animationEndedCallback = [this]() { onStartAnimationFinished(); };
    }
}

void JXPObjectAssetPowerup::makeRewardLabels(const JXModelObjectAssetPowerup& model)
{
    // The switch decides about the number on screen and not about the reward: 5 coins with the
    // switch off make no label, yet addRewardToScores still adds the 5.
    const bool coins = model.getRewardCoins() > 0 && model.isShowCoinReward();
    const bool points = model.getRewardPoints() > 0 && model.isShowPointsReward();
    if (!coins && !points) {
        return;
    }
    const auto font = JXModelController::getInstance()->getFirstModel<JXModelFont>();
    if (!font) {
        return;
    }
    // Labels are made hidden at the power-up's origin and filled in by startRewardLabels. The
    // result may be null, which the later steps check for.
    auto makeLabel = [this, &font]() -> fw::LabelBMFont* {
        fw::LabelBMFont* label = font->createLabel();
        if (label) {
            label->setVisible(false);
            label->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
            label->setPosition(fw::Vec2(0.0f, 0.0f));
            addChild(label);
        }
        return label;
    };
    if (coins) {
        coinLabel = makeLabel();
    }
    if (points) {
        pointsLabel = makeLabel();
    }
}

void JXPObjectAssetPowerup::readPlacementAndDuration(const JXModelObjectAssetPowerup& model)
{
    const std::string placement = model.getAnimationPlacement();
    characterConstraint = placement == kPowerupCharacterConstraint;
    screenConstraint = placement == kPowerupScreenConstraint;
    const std::string type = model.getPowerupType();
    // Exclusive types allow one active power-up of a type at a time; setState ends the older one.
    // Coins and plain rewards may overlap freely.
    exclusive = type != kPowerupCoin && type != kPowerupNone;
    remainingTime = model.getDuration();
    // Infinity minus dt stays infinite, and with NaN both comparisons in countDown are false, so
    // neither would reach the end. A duration of 0 or less ends in the first countdown.
    if (!std::isfinite(remainingTime)) {
        // A duration that never runs out would keep an invincibility for the rest of the level.
        debugLog("[JXPObjectAssetPowerup] \"Duration\" is not a finite number: the power-up ends in its first "
                 "active frame");
        remainingTime = 0.0f;
    }
}

// ---- overridden operations ----------------------------------------------------------------------

void JXPObjectAssetPowerup::setVisible(bool visible)
{
    JXPObjectAsset::setVisible(visible);
    if (visible) {
        // Shows one animation per call: the first hidden one that is a child of this node, with
        // the start animation tried first. Before activation the start animation has no parent, so
        // the idle one is chosen; one handed to the collector is left alone.
        for (JXPAnimationObject* animation : {startAnimation, idleAnimation}) {
            if (animation && animation->getParent() == this && !animation->isVisible()) {
                animation->setVisible(true);
                break;
            }
        }
        return;
    }
    // Hiding does not look at the parent, so a start animation that sits on the collector is
    // hidden too.
    for (JXPAnimationObject* animation : {startAnimation, idleAnimation}) {
        if (animation && animation->isVisible()) {
            animation->setVisible(false);
        }
    }
}

void JXPObjectAssetPowerup::update(float dt)
{
    // The base update comes first because it carries out the pending state. An activation
    // therefore happens before the steps below, which already see the active state in the same
    // update.
    JXPObjectAsset::update(dt);
    fadeStartSound(dt);
    floatLabel(coinLabel, coinLabelRunning, coinLabelTime, dt);
    floatLabel(pointsLabel, pointsLabelRunning, pointsLabelTime, dt);
    if (getState() != kStateIdle) {
        followPlacement();
    }
    countDown(dt);
    runPendingFieldSteps();
}

void JXPObjectAssetPowerup::setState(int state)
{
    const int previous = getState();
    // This also ends the nested call when deactivate asks for removal while the state is already
    // "remove".
    if (state == previous) {
        return;
    }
    JXPObjectAsset::setState(state);
    switch (state) {
    case kStateIdle:
        // Following the collector or filling the screen overwrites the scale, so a return to idle
        // takes the model's scale again.
        if (const auto& model = getModel()) {
            const fw::Vec2 scale = model->getScale(0.0f, 0);
            setScaleX(scale.x);
            setScaleY(scale.y);
        }
        break;
    case kStateActive:
        // The older power-up must end before this one activates. With two magnets, the old one
        // switches the magnet off and then the new one switches it on; in the other order the new
        // magnet would end up off.
        if (JXPScreenScene* field = exclusive ? powerupRunningField() : nullptr) {
            if (JXPObjectAsset* other = field->findActivePowerup(getPowerupTypeName(), this)) {
                other->setState(kStateDead);
            }
        }
        activate();
        break;
    case kStateDead:
        // An idle power-up that dies has applied nothing, so there is nothing to undo.
        // Deactivation may itself move the state on to "remove" before this call returns.
        if (previous == kStateActive) {
            deactivate();
        }
        break;
    case kStateRemove:
        // Covers a jump from active straight to removal. Coming from dead, the effect has already
        // been undone, and this test keeps it from being undone a second time.
        if (previous != kStateDead && active) {
            deactivate();
        }
        // The collector is kept through the dead state so that reward numbers still floating go on
        // following it; removal is where it is let go.
        if (collector) {
            releaseCollector();
        }
        break;
    default:
        break;
    }
}

fw::Rect JXPObjectAssetPowerup::getFieldRect() const
{
    fw::Rect& shared = sharedFieldRect();
    // The first power-up asked sets the size for all later ones. An 80 x 60 animation at scale 0.5
    // gives (-20, -15, 40, 30); at position (100, 200) the result starts at (80, 185). A negative
    // scale counts by its size.
    if (isZeroRect(shared) && idleAnimation) {
        const fw::Rect own = idleAnimation->getRect();
        const float width = own.size.width * std::fabs(getScaleX());
        const float height = own.size.height * std::fabs(getScaleY());
        shared = fw::Rect(-width * 0.5f, -height * 0.5f, width, height);
    }
    const fw::Vec2 position = getPositionInGameLayer();
    return fw::Rect(shared.origin + position, shared.size);
}

void JXPObjectAssetPowerup::trigger()
{
    // Without an idle animation initPhysics makes no body, and a trigger then does nothing.
    if (getBody()) {
        JXPObjectAsset::trigger();
    }
}

bool JXPObjectAssetPowerup::blocksLight() const
{
    // Once activation detaches the idle animation its parent is no longer this node, and the
    // power-up stops blocking light.
    return idleAnimation && idleAnimation->isVisible() && idleAnimation->getOpacity() > 0.0f &&
           idleAnimation->getParent() == this;
}

void JXPObjectAssetPowerup::setEnabled(bool enabled)
{
    // The request is dropped and not remembered: an active power-up that was told to disable does
    // not do so later by itself.
    if (!enabled && getState() == kStateActive) {
        return;
    }
    JXPObjectAsset::setEnabled(enabled);
}

void JXPObjectAssetPowerup::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    if (!idleAnimation) {
        return;
    }
    // The body has to exist before its fixture can be made a sensor. A Box2D sensor still reports
    // contacts, which beginContact relies on, but gives no collision response.
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    if (b2Body* body = getBody(); body && body->GetFixtureList()) {
        // A power-up never pushes anything.
        body->GetFixtureList()->SetSensor(true);
    }
}

void JXPObjectAssetPowerup::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    const int state = getState();
    // Between the contact and the next update the state is still idle, so another contact can pass
    // this test. It then replaces the collector, and the last one counts.
    if (state == kStateActive || state == kStateDead || state == kStateRemove || !other) {
        return;
    }
    const int kinds = other->getType();
    const int otherState = other->getState();
    if (!(kinds & kCharacterKindBit) || (kinds & kSpawnedCopyKindBit) || otherState == kStateDead ||
        otherState == kStateRemove) {
        return;
    }
    // The callback must come off the earlier collector first; otherwise its removal would later
    // clear the pointer to the new one.
    if (collector) {
        releaseCollector();
    }
    collector = other;
    // The collector is not retained. This callback clears the pointer when the collector leaves
    // the field, and the key "this" lets releaseCollector find it again.
    collector->addEventCallback(kRemovalEvent, this, [this](JXPObjectAsset*, JXPObjectAsset*) { onCollectorRemoved(); });
    // Activation changes bodies and the field: it runs in the next update, outside the step.
    setPendingState(kStateActive);
}

// ---- activation -----------------------------------------------------------------------------------

void JXPObjectAssetPowerup::activate()
{
    if (active) {
        return;
    }
    // Set before the model is checked, so that deactivate runs for each activation that got this
    // far.
    active = true;
    const std::shared_ptr<JXModelObjectAssetPowerup> placed = powerupModel();
    if (!placed) {
        return;
    }
    JXPScreenScene* field = powerupRunningField();
    // A start animation meant for the character is not started when no live character is left to
    // carry it.
    if (startAnimation && !(characterConstraint && !liveCharacterExists())) {
        showStartAnimation();
    }
    playStartSound(*placed);
    if (characterConstraint) {
        stopAndDetach(idleAnimation);
    }
    // Comes after showStartAnimation, which puts the animation under this node; were the order
    // reversed, that step would take it off the collector again.
    placeStartAnimationOnCollector();
    startRewardLabels(*placed);
    if (field && placed->getCameraFlash() > 0.0f) {
        field->setFlash(placed->getCameraFlash());
    }
    if (field && placed->getCameraShake() > 0.0f) {
        field->setShake(placed->getCameraShake());
    }
    addRewardToScores(*placed, field != nullptr);
    applyKind(*placed);
}

void JXPObjectAssetPowerup::showStartAnimation()
{
    startAnimation->play();
    if (startAnimation->getParent() != this) {
        // The animation may still hang on another node, and a node has to leave its old parent
        // before it is added to a new one.
        startAnimation->removeFromParent();
        addChild(startAnimation, startAnimation->getLocalZOrder());
    }
    startAnimation->setVisible(true);
}

void JXPObjectAssetPowerup::playStartSound(const JXModelObjectAssetPowerup& model)
{
    const std::shared_ptr<JXModelSound> sound = model.getStartSound();
    if (!sound) {
        return;
    }
    // The sound is not owned for its whole life: when it finishes, the callback clears the
    // pointer. Code that deletes the sound early has to clear the callback first.
    startSound = playOneShot(sound, kOneShotSoundKind, [this]() { startSound = nullptr; });
}

void JXPObjectAssetPowerup::placeStartAnimationOnCollector()
{
    // "Replace" removes the idle animation for each placement, but the character's own animation
    // is swapped only with the character placement. "Overlay" adds the start animation on top of
    // the collector. In the other cases it keeps playing on this node.
    if (hasReplaceBehaviour()) {
        stopAndDetach(idleAnimation);
        if (characterConstraint && startAnimation) {
            if (JXPObjectAssetCharacter* character = characterCollector()) {
                character->addStateAnimation(kReplacementStateKey, startAnimation, nullptr);
            }
        }
    } else if (characterConstraint && collector && startAnimation && hasOverlayBehaviour()) {
        collector->addAnimationObject(startAnimation);
    }
}

void JXPObjectAssetPowerup::startRewardLabels(const JXModelObjectAssetPowerup& model)
{
    auto start = [](fw::LabelBMFont* label, int value, bool& running) {
        if (!label) {
            return;
        }
        // The longest 32-bit value, -2147483648, takes 11 characters plus the end mark, so 16
        // bytes are enough.
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        label->setString(text);
        label->setVisible(true);
        running = true;
    };
    start(coinLabel, model.getRewardCoins(), coinLabelRunning);
    start(pointsLabel, model.getRewardPoints(), pointsLabelRunning);
}

void JXPObjectAssetPowerup::addRewardToScores(const JXModelObjectAssetPowerup& model, bool onField)
{
    const int coins = model.getRewardCoins();
    const int points = model.getRewardPoints();
    JXPScoreRecord& world = onField ? JXPScoreTable::getCurrentRecord() : JXPScoreTable::getRecord("");
    // The same amounts go to the world's record and the global one, whether or not a label shows
    // them.
    JXPScoreTable::changeWorldAndGlobal(world, [coins, points](JXPScoreRecord& record) { record.addReward(coins, points); });
}

void JXPObjectAssetPowerup::applyKind(const JXModelObjectAssetPowerup& model)
{
    const std::string type = model.getPowerupType();
    JXPScreenScene* field = powerupRunningField();
    if (type == kPowerupMagnet) {
        if (field) field->setMagnetActive(true);
    } else if (type == kPowerupStrike) {
        // The push follows the long side of the screen: (30, 0) in landscape, (0, 30) otherwise.
        const bool landscape = JXModelGeneralSettings::getInstance()->getOrientation() ==
                               JXModelGeneralSettings::kLandscape;
        powerupForEachCharacter([this, landscape](JXPObjectAssetCharacter* character) {
            // Registered under this object, which undoKind uses to take the same entry off again.
            // The push itself is not undone.
            character->addActivePowerup(this);
            character->applyPowerupPush(landscape ? kStrikePush : 0.0f, landscape ? 0.0f : kStrikePush);
        });
    } else if (type == kPowerupInvincibility) {
        powerupForEachCharacter([this](JXPObjectAssetCharacter* character) { character->addActivePowerup(this); });
    } else if (type == kPowerupKillAllEnemies) {
        if (field) field->killVisibleEnemies();
    } else if (type == kPowerupCheckpoint) {
        if (field) field->saveCheckpoint(getPositionInGameLayer(), getLevelSectionId());
    } else if (type == kPowerupRestartCheckpoint) {
        if (field) field->scheduleRestart(kRestartAtCheckpoint);
    } else if (type == kPowerupNextCheckpoint) {
        // Only noted here; runPendingFieldSteps does the work as the last step of update, after
        // the remaining steps for this object. The same goes for the end of the game below.
        nextCheckpointPending = field != nullptr;
    } else if (type == kPowerupGameplay) {
        if (const std::shared_ptr<JXModelAssetPowerup> asset = model.getPowerupAsset()) {
            asset->applyGameplaySettings();
        }
        // The Box2D world keeps its own copy of gravity, so changed settings have no effect on
        // bodies until they are written to it.
        if (b2World* fieldWorld = field ? field->getWorld() : nullptr) {
            const fw::Vec2 gravity = JXPGameplaySettings::getInstance()->getGravity();
            fieldWorld->SetGravity(b2Vec2(gravity.x, gravity.y));
        }
        if (collector) {
            // The collector takes up the new tuning at once.
            collector->update(0.0f);
            collector->update(0.0f);
        }
    } else if (type == kPowerupEndGame) {
        endGamePending = field != nullptr;
    }
}

// ---- deactivation ---------------------------------------------------------------------------------

void JXPObjectAssetPowerup::deactivate()
{
    if (!active) {
        return;
    }
    if (const std::shared_ptr<JXModelObjectAssetPowerup> placed = powerupModel()) {
        if (const std::shared_ptr<JXModelSound> sound = placed->getEndSound()) {
            playOneShot(sound, kOneShotSoundKind);
        }
        // The effect is undone while the collector and the active flag are still in place, before
        // the state can move on to "remove".
        undoKind(*placed);
    }
    stopAndDetach(idleAnimation);
    if (startAnimation) {
        if (collector) {
            // The collector has to give up the animation before it is stopped and detached.
            takeStartAnimationOffCollector();
        }
        stopAndDetach(startAnimation);
    }
    // Without both reward labels the power-up goes at once; with both, when their float ends.
    if (!coinLabelRunning && !coinLabel) {
        setState(kStateRemove);
    }
    if (!pointsLabelRunning && !pointsLabel) {
        setState(kStateRemove);
    }
    active = false;
}

void JXPObjectAssetPowerup::undoKind(const JXModelObjectAssetPowerup& model)
{
    const std::string type = model.getPowerupType();
    JXPScreenScene* field = powerupRunningField();
    if (type == kPowerupMagnet) {
        if (field) field->setMagnetActive(false);
    } else if (type == kPowerupStrike || type == kPowerupInvincibility) {
        // Goes through the characters registered now, which need not be those present at
        // activation.
        powerupForEachCharacter([this](JXPObjectAssetCharacter* character) { character->removeActivePowerup(this); });
    } else if (type == kPowerupGameplay) {
        if (model.getPowerupAsset()) {
            // Restoring comes before gravity is read below; in the other order the power-up's
            // gravity would be written to the world again.
            JXPGameplaySettings::getInstance()->restoreValues();
        }
        if (b2World* fieldWorld = field ? field->getWorld() : nullptr) {
            const fw::Vec2 gravity = JXPGameplaySettings::getInstance()->getGravity();
            fieldWorld->SetGravity(b2Vec2(gravity.x, gravity.y));
        }
    }
}

void JXPObjectAssetPowerup::takeStartAnimationOffCollector()
{
    if (!collector || !startAnimation) {
        return;
    }
    // Mirrors placeStartAnimationOnCollector, so a change to one needs the same change in the
    // other. It can run several times for one power-up: at the animation's end, at the collector's
    // death and at deactivation.
    if (hasReplaceBehaviour() && characterConstraint) {
        if (JXPObjectAssetCharacter* character = characterCollector()) {
            character->removeStateAnimation(kReplacementStateKey, startAnimation, nullptr);
        }
        startAnimation->setVisible(false);
    } else if (hasOverlayBehaviour()) {
        collector->removeAnimationObject(startAnimation);
    }
}

void JXPObjectAssetPowerup::onStartAnimationFinished()
{
    // Ends the picture and not the effect: the power-up stays active until countDown reaches zero.
    if (startAnimation) {
        startAnimation->setVisible(false);
    }
    takeStartAnimationOffCollector();
}

void JXPObjectAssetPowerup::onCollectorRemoved()
{
    // There is no removeEventCallback here because the collector is itself making this call. From
    // now on a power-up with the character placement stays at its last position.
    collector = nullptr;
    if (startSound) {
        // Its finish callback clears startSound.
        JXSound* sound = startSound;
        startSound = nullptr;
        sound->setFinishCallback(nullptr);
        delete sound;
    }
}

void JXPObjectAssetPowerup::releaseCollector()
{
    // The collector must not be null; the callers test it. Unlike onCollectorRemoved, this lets
    // the start sound play on.
    collector->removeEventCallback(this);
    collector = nullptr;
}

// ---- update steps -----------------------------------------------------------------------------------

void JXPObjectAssetPowerup::fadeStartSound(float dt)
{
    if (!startSound || liveCharacterExists()) {
        return;
    }
    // Volume falls by 1 per second once no character is alive. From 1 with dt 0.25 it goes 0.75,
    // 0.5, 0.25, and the fourth update deletes the sound.
    const float volume = std::max(0.0f, startSound->getVolume() - dt);
    if (volume > 0.0f) {
        startSound->setVolume(volume);
        return;
    }
    JXSound* sound = startSound;
    startSound = nullptr;
    // The pointer and the callback are cleared before the delete, so the sound cannot call back
    // while it is being destroyed.
    sound->setFinishCallback(nullptr);
    delete sound;
}

void JXPObjectAssetPowerup::floatLabel(fw::LabelBMFont* label, bool running, float& time, float dt)
{
    if (!label || !running) {
        return;
    }
    time += dt;
    // At 0.5 s the label is at (30, 50): 60 up from the sine less 10 of sinking. At 1 s it is at
    // (60, -20) and fully transparent.
    label->setPosition(fw::Vec2(time * kLabelRun, std::sin(time * kPi) * kLabelRise - time * kLabelSink));
    label->setOpacity(opacityByte(1.0f - time));
    if (time > 1.0f) {
        label->setVisible(false);
        // The running flag stays set after the float. A label that ended while the power-up was
        // still active therefore asks for removal in a later update that finds it dead.
        if (getState() == kStateDead) {
            setState(kStateRemove);
        }
    }
}

void JXPObjectAssetPowerup::followPlacement()
{
    // Runs in every state but idle, so the reward numbers of a dead power-up keep their place too.
    if (characterConstraint && collector) {
        followCollector();
    } else if (screenConstraint) {
        stayAtScreenCentre();
    }
}

void JXPObjectAssetPowerup::followCollector()
{
    fw::Node* parent = getParent();
    // Positions and scales are relative to the parent. Under another node than the game layer, the
    // collector's origin is converted by way of world space.
    const bool nested = parent && parent != getGameLayer();
    const fw::Vec2 position =
        nested ? parent->convertToNodeSpace(collector->convertToWorldSpace(fw::Vec2(0.0f, 0.0f))) : collector->getPosition();
    setPosition(position);
    if (b2Body* body = getBody()) {
        // The body is moved along with the node: a position of (200, 100) points becomes (10, 5)
        // metres. The angle is kept.
        setBodyTransform(body, b2Vec2(position.x * kPowerupMetresPerPoint, position.y * kPowerupMetresPerPoint), body->GetAngle());
    }
    float scaleX = collector->getScaleX();
    float scaleY = collector->getScaleY();
    if (nested) {
        // Dividing cancels the parent's own scale: for a collector at 1 under a parent at 0.5 this
        // gives 2, and 2 x 0.5 shows as 1 again.
        scaleX /= parent->getScaleX();
        scaleY /= parent->getScaleY();
    }
    setScaleX(scaleX);
    setScaleY(scaleY);
    // A dead collector can stay on the field for a while before its removal callback comes, so the
    // animation is taken away here already.
    if (collector->getState() == kStateDead && startAnimation) {
        takeStartAnimationOffCollector();
        startAnimation->removeFromParent();
    }
}

void JXPObjectAssetPowerup::stayAtScreenCentre()
{
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    fw::Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    if (const fw::Node* layer = getGameLayer()) {
        // Cancels the scrolling of the layer. With a 480 x 320 window and the layer at (-300, 0),
        // the centre becomes (540, 160), which shows at (240, 160) on screen.
        centre -= layer->getPosition();
    }
    setPosition(centre);
    if (!startAnimation) {
        return;
    }
    const fw::Rect rect = startAnimation->getRect();
    // The smaller ratio keeps the whole animation on screen: 100 x 40 in a 480 x 320 window gives
    // 4.8 and 8, so 4.8 is used.
    const float fit = std::min(window.width / rect.size.width, window.height / rect.size.height);
    // An empty start animation has nothing to fit.
    if (std::isfinite(fit) && fit > 0.0f) {
        setScale(fit);
    }
}

void JXPObjectAssetPowerup::countDown(float dt)
{
    if (getState() != kStateActive) {
        return;
    }
    // A duration of 0.05 with dt 0.02 leaves 0.03, then 0.01, then -0.01, and the third call ends
    // the power-up.
    if (remainingTime > 0.0f) {
        remainingTime -= dt;
    }
    if (remainingTime <= 0.0f) {
        setState(kStateDead);
    }
}

void JXPObjectAssetPowerup::runPendingFieldSteps()
{
    if (nextCheckpointPending) {
        // Cleared before the field is called, so the step runs once. If no field is running by
        // then, the request is dropped.
        nextCheckpointPending = false;
        if (JXPScreenScene* field = powerupRunningField()) {
            // The checkpoint is activated first because the restart goes back to the checkpoint
            // last reached.
            field->activateCheckpoint();
            field->scheduleRestart(kRestartAtCheckpoint);
        }
    }
    if (endGamePending) {
        endGamePending = false;
        if (JXPScreenScene* field = powerupRunningField()) {
            field->endWorld();
        }
    }
}

// ---- queries ------------------------------------------------------------------------------------------

std::string JXPObjectAssetPowerup::getPowerupTypeName() const
{
    const auto placed = powerupModel();
    return placed ? placed->getPowerupType() : std::string();
}

// True from the contact on, while the state is still idle, and it stays true when the collector is
// gone but the state has moved on.
bool JXPObjectAssetPowerup::isCollected() const { return collector != nullptr || getState() != kStateIdle; }

bool JXPObjectAssetPowerup::hasReplaceBehaviour() const
{
    const auto placed = powerupModel();
    return placed && placed->getAnimationBehaviour() == kReplaceBehaviour;
}

bool JXPObjectAssetPowerup::hasOverlayBehaviour() const
{
    const auto placed = powerupModel();
    return placed && placed->getAnimationBehaviour() == kOverlayBehaviour;
}

JXPObjectAssetCharacter* JXPObjectAssetPowerup::characterCollector() const
{
    // Null without a collector, and also for one that has the character bit but is of another
    // class; the replacement animation is then skipped.
    return dynamic_cast<JXPObjectAssetCharacter*>(collector);
}
