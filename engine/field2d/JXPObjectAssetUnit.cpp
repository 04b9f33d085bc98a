/*
 * Runs a field object from its unit model. Construction draws the velocities, builds the
 * animations and translates the model's type texts into the inherited rules. Waking up and
 * contacts mostly leave flags and lists behind, which update and preSolve act on later. In spawner
 * mode the unit hides its animations and update makes copies of its model. setState takes the unit
 * from alive through the defeated animation to removal, and setVisible picks the animation that
 * fits the state. One-way contacts are judged in beginContact, switched off in preSolve and
 * forgotten in endContact.
 */
#include "JXPObjectAssetUnit.h"

#include "JXBaseModelObjectAssetUnit.h"
#include "JXModelAnimation.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXOneShotSound.h"
#include "JXPAnimationObject.h"
#include "JXPBodyWrites.h"
#include "JXPInputController.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPScreen.h"
#include "JXPScreenScene.h"
#include "JXSound.h"
#include "base/Crt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Box2D works in metres: 20 scene points make one metre.
constexpr float kUnitMetresPerPoint = 0.05f;
constexpr float kUnitDegreesToRadians = 0.017453292f;
// Below this a one-way vector component counts as 0 and a velocity is not normalised.
constexpr float kOneWayEpsilon = 1.1920929e-7f;
// Half the opening of the one-way side, radians.
constexpr float kOneWayHalfAngle = 1.570796f;
constexpr float kDefaultWakeupDistance = 3000.0f;
// The period of a spawn whose drawn "Spawn Rate" is not a finite number.
constexpr float kDefaultSpawnRate = 1.0f;

// Bits of getType, tested with & because a type can carry several: a copy spawned by a unit has 2
// | 16 = 18.
constexpr int kUnitCharacterKind = 1;
constexpr int kUnitKind = 2;
// JXSound kind of the death and wake-up sounds.
constexpr int kUnitSoundKind = 1;

// Codes under which a spawner is entered in the input controller's action lists.
constexpr int kUnitShootAction = 8;
constexpr int kJumpAction = 5;

// A uniform draw in [-1, 1].
float drawUnit() { return 2.0f * static_cast<float>(fw::rand()) / static_cast<float>(fw::kCrtRandMax) - 1.0f; }

// The vector in the frame of a body turned by angle (radians).
b2Vec2 intoBodyFrame(const b2Vec2& vector, float angle)
{
    // Rotates by minus the angle: for a body at a quarter turn the world vector (0, 1) becomes (1,
    // 0) in its frame.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return b2Vec2(c * vector.x + s * vector.y, c * vector.y - s * vector.x);
}

// Works from the component's value at the time of the update, not of the request: 100 with
// "kMultiply" and 0.5 gives 50, with "kAdd" 100.5.
float applyChange(float component, const JXPObjectAssetUnit::PendingChange& change)
{
    if (change.operation == "kAdd") {
        return component + change.value;
    }
    if (change.operation == "kMultiply") {
        return component * change.value;
    }
    if (change.operation == "kReplace") {
        return change.value;
    }
    return component;
}

// The code of a text is its position in the list, so the lists in readTypes must keep the order of
// the constants they are compared with: "kDestroyEnemyCollision" stands third and gives 2. A text
// that is not listed gives the fallback.
int typeOf(const std::string& text, std::initializer_list<const char*> names, int fallback)
{
    int value = 0;
    for (const char* name : names) {
        if (text == name) {
            return value;
        }
        ++value;
    }
    return fallback;
}

}  // namespace

// ---- construction and destruction ---------------------------------------------------------------

JXPObjectAssetUnit::JXPObjectAssetUnit(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    const auto unit = unitModel();
    // A model of another class leaves the unit without animations, and initPhysics then makes no
    // body for it. drawMotion and readTypes use the unit model without a null check, so they must
    // stay below this return.
    if (!unit) {
        return;
    }
    if (const auto idle = unit->getIdleAnimation()) {
        idleAnimation = makeAnimation(idle);
        addChild(idleAnimation, unit->getZDepth());
    }
    // Built now but not added as a child; setState attaches it at death.
    if (const auto defeated = unit->getDefeatedAnimation()) {
        defeatedAnimation = makeAnimation(defeated);
        defeatedAnimation->animationEndedCallback = [this]() {
            // The end of the animation counts only in the dead state; it is what moves a dead unit
            // on to removal.
            if (getState() == kStateDead) {
                setState(kStateRemove);
            }
        };
    }
    drawMotion();
    // Must follow drawMotion: an unknown wake-up rule clears the linearMovement flag that
    // drawMotion sets.
    readTypes();
    if (const auto sound = unit->getWakeUpSound()) {
        wakeUpSound = new JXSound(sound, kUnitSoundKind);
    }
    updateCollisionRect();
}

JXPObjectAssetUnit::~JXPObjectAssetUnit()
{
    if (isSpawnedByCharacter()) {
        if (JXPInputController* controller = JXPInputController::peekInstance()) {
            controller->removeActionObject(this);
        }
    }
    for (JXPAnimationObject* animation : {idleAnimation, defeatedAnimation}) {
        if (animation) {
            // The callback captures this, so it is cleared first in case something else still
            // holds the animation after the release.
            animation->animationEndedCallback = nullptr;
            animation->release();
        }
    }
    idleAnimation = nullptr;
    defeatedAnimation = nullptr;
    delete wakeUpSound;
    wakeUpSound = nullptr;
}

std::shared_ptr<JXBaseModelObjectAssetUnit> JXPObjectAssetUnit::unitModel() const
{
    return std::dynamic_pointer_cast<JXBaseModelObjectAssetUnit>(getModel());
}

// Retained, at the model's opacity and depth.
JXPAnimationObject* JXPObjectAssetUnit::makeAnimation(const std::shared_ptr<JXModelAnimation>& animation)
{
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    JXPAnimationObject* node = JXPAnimationObject::create(animation, this, true);
    node->setOpacity(model->getOpacity(0.0f, 0));
    node->setLocalZOrder(model->getZDepth());
    // This reference keeps the animation alive while it has no parent, before setState attaches it
    // or after it is detached; the destructor gives it back.
    node->retain();
    return node;
}

// The draws are taken in a fixed order and used crosswise (y before x), as the game data was
// tuned with.
void JXPObjectAssetUnit::drawMotion()
{
    const auto unit = unitModel();
    const fw::Vec2 velocity = unit->getLinearVelocity();
    const fw::Vec2 variation = unit->getLinearVelocityVariable();
    // Linear movers take three draws, the first for the spin; others take two and get no spin
    // here, since startMotion draws it at launch.
    if (unit->getMovementType() == "kMovementLinear") {
        const float r1 = drawUnit();
        const float r2 = drawUnit();
        const float r3 = drawUnit();
        angularVelocity = unit->getAngularVelocity() + unit->getAngularVelocityVariable() * r1;
        linearVelocity = fw::Vec2(velocity.x + variation.x * r3, velocity.y + variation.y * r2);
        linearMovement = true;
    } else {
        const float r1 = drawUnit();
        const float r2 = drawUnit();
        angularVelocity = 0.0f;
        linearVelocity = fw::Vec2(velocity.x + variation.x * r2, velocity.y + variation.y * r1);
        linearMovement = false;
    }
}

void JXPObjectAssetUnit::readTypes()
{
    const auto unit = unitModel();
    const std::string object = unit->getObjectType();
    if (object == "kPlatformObjectType") {
        objectType = 1;
    } else if (object == "kEnemyObjectType") {
        objectType = 2;
    } else if (object == "kDecorationObjectType") {
        objectType = 3;
    }
    // Unknown texts are handled differently per rule: the collision type keeps its present value,
    // the destroy type falls back to none, and the wake-up type becomes -1 so that the branch
    // below can tell it from "kNoWakeup", which is 0.
    collisionType = typeOf(unit->getCollisionType(), {"kNoCollision", "kCharacterCollision"}, collisionType);
    destroyType = typeOf(unit->getDestroyType(),
                         {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"},
                         kDestroyNo);
    const int wakeup = typeOf(unit->getWakeupType(), {"kNoWakeup", "kTimeBasedWakeup", "kCollisionBasedWakeup"}, -1);
    if (wakeup < 0) {
        // An unknown wake-up rule makes an inert decoration (the velocities stay).
        destroyType = kDestroyNo;
        collisionType = kNoCollision;
        objectType = 3;
        linearMovement = false;
        wakeupType = kNoWakeup;
    } else {
        wakeupType = wakeup;
    }
    sleepType = typeOf(unit->getSleepType(), {"kNoSleep", "kDistanceBasedSleep"}, kNoSleep);
}

// ---- visibility and state -----------------------------------------------------------------------

void JXPObjectAssetUnit::showAnimations(bool idle, bool defeated)
{
    if (idleAnimation) {
        idleAnimation->setVisible(idle);
    }
    if (defeatedAnimation) {
        defeatedAnimation->setVisible(defeated);
    }
}

void JXPObjectAssetUnit::setVisible(bool visible)
{
    JXPObjectAsset::setVisible(visible);
    // A spawned copy that goes out of view is finished, so hiding it means removal. The state test
    // keeps a copy already being removed from running the removal steps again.
    if ((getType() & kSpawnedCopyKind) && !visible) {
        if (getState() != kStateRemove) {
            setState(kStateRemove);
        }
        return;
    }
    // A current state animation takes the place of both of the unit's own animations, whatever the
    // state.
    if (!visible || getCurrentStateAnimation()) {
        showAnimations(false, false);
    } else if (getState() == kStateDead) {
        showAnimations(false, true);
    } else if (getState() != kStateRemove && !isSpawnedByCharacter()) {
        if (idleAnimation) {
            idleAnimation->setVisible(true);
        }
    } else {
        showAnimations(false, false);
    }
}

void JXPObjectAssetUnit::setState(int state)
{
    // The base goes first because setVisible, called below, chooses the animation by getState.
    JXPObjectAsset::setState(state);
    if (state == kStateDead) {
        if (idleAnimation) {
            idleAnimation->removeFromParent();
        }
        if (defeatedAnimation) {
            // A second change to the dead state finds the animation already attached and must not
            // add it again.
            if (!defeatedAnimation->getParent()) {
                addChild(defeatedAnimation);
            }
        } else {
            // Nothing would ever report the end of a defeated animation that does not exist, so
            // removal follows at once. The nested call returns here, and the death sound below is
            // still played.
            setState(kStateRemove);
        }
        if (const auto unit = unitModel()) {
            playOneShot(unit->getDeathSound(), kUnitSoundKind);
        }
        // Applies the present visibility again so that the animation now attached is shown or
        // hidden to suit the new state.
        setVisible(isVisible());
    } else if (state == kStateRemove) {
        // Takes a removed spawner off the action lists now instead of waiting for the destructor.
        if (isSpawnedByCharacter()) {
            if (JXPInputController* controller = JXPInputController::peekInstance()) {
                controller->removeActionObject(this);
            }
        }
        if (defeatedAnimation) {
            defeatedAnimation->removeFromParent();
        }
        if (wakeUpSound) {
            wakeUpSound->stop();
        }
    }
}

// ---- the other overridden operations ------------------------------------------------------------

fw::Rect JXPObjectAssetUnit::getFieldRect() const
{
    // localRect is a cached size, so a change of scale shows here only after updateCollisionRect
    // has run; rotation does not enter at all.
    const fw::Vec2 position = getPositionInGameLayer();
    return fw::Rect(position.x + localRect.origin.x, position.y + localRect.origin.y, localRect.size.width,
                    localRect.size.height);
}

void JXPObjectAssetUnit::trigger()
{
    b2Body* body = getBody();
    if (getState() == kStateRemove || isTriggered() || !body) {
        return;
    }
    JXPObjectAsset::trigger();
    // Units without a wake-up rule are triggered silently.
    if (wakeUpSound && wakeupType != kNoWakeup) {
        wakeUpSound->play(false, false);
    }
    const auto unit = unitModel();
    const std::string movement = unit ? unit->getMovementType() : std::string();
    // Only noted here, because beginContact can call this during the world's step, when Box2D does
    // not allow a body's type to be changed. Spawners are left out and stay where they are.
    if ((movement == "kMovementPhysics" || movement == "kMovementLinear") && body->GetType() == b2_staticBody &&
        !isSpawnedByCharacter()) {
        startPending = true;
    }
}

void JXPObjectAssetUnit::setSpawnedByCharacter(bool spawner)
{
    JXPObjectAsset::setSpawnedByCharacter(spawner);
    JXPInputController* controller = JXPInputController::peekInstance();
    if (!spawner) {
        if (controller) {
            controller->removeActionObject(this);
        }
        showAnimations(true, false);
        return;
    }
    showAnimations(false, false);
    const auto unit = unitModel();
    const std::string action = unit ? unit->getSpawnAction() : std::string();
    // Permanent spawners need no input, so they are switched on directly and entered in no action
    // list.
    if (action == "kPermanentSpawning") {
        setSpawnActive(true);
        return;
    }
    // A code of 0 means the action text is unknown, and the spawner is then not registered. The
    // jumping action leaves resetTimerOnSpawnActive as it was.
    int code = 0;
    if (action == "kShootingSpawning") {
        resetTimerOnSpawnActive = true;
        code = kUnitShootAction;
    } else if (action == "kJumpingSpawning") {
        code = kJumpAction;
    } else if (action == "kNonResetShootingSpawning") {
        resetTimerOnSpawnActive = false;
        code = kUnitShootAction;
    }
    if (code != 0) {
        controller = JXPInputController::getInstance();
        // At most one entry per unit: the lists keep plain pointers that the destructor takes out
        // one at a time.
        controller->removeActionObject(this);
        controller->addActionObject(this, code);
    }
}

void JXPObjectAssetUnit::setType(int kindBits)
{
    JXPObjectAsset::setType(kindBits);
    // The constructor's own call ends here, as the idle animation does not exist yet. For a
    // spawned copy the loop below stops units nested in its animation from spawning in turn.
    if (!(kindBits & kSpawnedCopyKind) || !idleAnimation) {
        return;
    }
    const int count = idleAnimation->getFrameCount();
    for (int index = 0; index < count; ++index) {
        if (auto* unit = dynamic_cast<JXPObjectAssetUnit*>(idleAnimation->getObjectNode(index))) {
            unit->setSpawnedByCharacter(false);
        }
    }
}

void JXPObjectAssetUnit::setOpacity(float opacity)
{
    JXPObjectAsset::setOpacity(opacity);
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    // The animations carry the model's opacity multiplied by the given one, so 0.5 in the model
    // and 0.5 from outside show as 0.25.
    const float own = model ? model->getOpacity(0.0f, 0) : 1.0f;
    for (JXPAnimationObject* animation : {idleAnimation, defeatedAnimation}) {
        if (animation) {
            animation->setOpacity(own * opacity);
        }
    }
}

bool JXPObjectAssetUnit::blocksLight() const { return collisionType != kNoCollision; }

void JXPObjectAssetUnit::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    if (!idleAnimation) {
        return;
    }
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    b2Body* body = getBody();
    // A sensor reports overlaps without pushing anything, so a hidden spawner is no obstacle. Only
    // the first fixture in the body's list is changed.
    if (isSpawnedByCharacter() && body && body->GetFixtureList()) {
        body->GetFixtureList()->SetSensor(true);
    }
}

float JXPObjectAssetUnit::getWakeupDistance() const
{
    if (getState() == kStateRemove) {
        return kDefaultWakeupDistance;
    }
    if (wakeupType == kTimeBasedWakeup) {
        const auto unit = unitModel();
        return unit ? unit->getWakeupDistance() : 0.0f;
    }
    // No real distance is below a negative one; such a unit is woken by beginContact when a
    // character touches it.
    if (wakeupType == kCollisionBasedWakeup) {
        return -kDefaultWakeupDistance;
    }
    return kDefaultWakeupDistance;
}

float JXPObjectAssetUnit::getSleepDistance() const
{
    const auto unit = unitModel();
    return sleepType == kDistanceBasedSleep && unit ? unit->getSleepDistance() : 0.0f;
}

void JXPObjectAssetUnit::updateCollisionRect()
{
    const fw::Size size = idleAnimation ? idleAnimation->getContentSize() : fw::Size(0.0f, 0.0f);
    // The absolute scale keeps the size positive for a mirrored unit: a 40 x 20 animation at scale
    // (-2, 1) gives the rectangle (-40, -10, 80, 20).
    const float width = size.width * std::fabs(getScaleX());
    const float height = size.height * std::fabs(getScaleY());
    localRect = fw::Rect(-width / 2.0f, -height / 2.0f, width, height);
}

// One value shared by all contacts of the unit: the latest test overwrites it, and any endContact
// sets it back to true.
bool JXPObjectAssetUnit::canCollide() const { return lastOneWayResult; }

void JXPObjectAssetUnit::setPendingX(float value, const std::string& operation) { pendingX = {value, operation}; }

void JXPObjectAssetUnit::setPendingY(float value, const std::string& operation) { pendingY = {value, operation}; }

void JXPObjectAssetUnit::setPendingRotation(float value, const std::string& operation)
{
    pendingRotation = {value, operation};
}

// ---- update -------------------------------------------------------------------------------------

void JXPObjectAssetUnit::update(float dt)
{
    JXPObjectAsset::update(dt);
    advanceAnimations(dt);
    // The flag is cleared before the start, so one wake-up gives one launch.
    if (startPending) {
        startPending = false;
        startMotion();
    }
    b2Body* body = getBody();
    // A dead unit stops blocking but keeps its body. This is done here and not in setState, which
    // does not touch the body.
    if (getState() == kStateDead && body && body->GetFixtureList()) {
        body->GetFixtureList()->SetSensor(true);
    }
    // Spawning comes before the countdown, so the frame that spawns also takes its dt off the new
    // period. With a rate of 0.05 and a dt of 0.02 the timer goes 0.03, 0.01, -0.01, and the next
    // copy comes on the third frame after the first.
    if (spawnActive && isSpawnedByCharacter() && isTriggered()) {
        spawnTick();
    }
    if (spawnTimer > 0.0f) {
        spawnTimer -= dt;
    }
    applyPendingChanges();
    activate();
}

// The animation of the state advances once per frame: the object update's walk over the children
// has already advanced it while it is a child, and a second step would run it at twice its speed.
void JXPObjectAssetUnit::advanceAnimations(float dt)
{
    JXPAnimationObject* animation = nullptr;
    if (getState() == 0) {
        animation = idleAnimation;
    } else if (getState() == kStateDead) {
        animation = defeatedAnimation;
    }
    if (animation && animation->getParent() != this) {
        animation->update(dt);
    }
}

// A linear mover is driven by the base's velocities from now on; any other mover is launched
// once with a fresh draw of its velocities (in the body's units, turned by its angle).
void JXPObjectAssetUnit::startMotion()
{
    b2Body* body = getBody();
    if (!body) {
        return;
    }
    if (linearMovement) {
        // Box2D makes no contacts between a kinematic body and static or other kinematic ones.
        // Units destroyed by collisions therefore become dynamic, and the bullet flag keeps fast
        // ones from tunnelling through thin bodies.
        if (destroyType == kDestroyEnemyCollision || destroyType == kDestroyAllCollision) {
            body->SetType(b2_dynamicBody);
            body->SetBullet(true);
        } else {
            body->SetType(b2_kinematicBody);
        }
        // Contacts must not turn a linear mover and gravity must not bend its path, which matters
        // for the dynamic case above.
        body->SetFixedRotation(true);
        body->SetGravityScale(0.0f);
        return;
    }
    body->SetType(b2_dynamicBody);
    const auto unit = unitModel();
    const fw::Vec2 variation = unit ? unit->getLinearVelocityVariable() : fw::Vec2(0.0f, 0.0f);
    const float r1 = drawUnit();
    const float r2 = drawUnit();
    const b2Vec2 velocity(linearVelocity.x + variation.x * r2, linearVelocity.y + variation.y * r1);
    // The model's velocity is relative to the unit's own direction: (10, 0) on a body at a quarter
    // turn launches it along (0, 10).
    const b2Vec2 turned = b2Mul(b2Rot(body->GetAngle()), velocity);
    // Added to what the body already has, whereas the angular velocity below replaces the old
    // value.
    setBodyLinearVelocity(body, body->GetLinearVelocity() + turned);
    const float r3 = drawUnit();
    if (unit) {
        setBodyAngularVelocity(body, unit->getAngularVelocity() + unit->getAngularVelocityVariable() * r3);
    }
}

void JXPObjectAssetUnit::applyPendingChanges()
{
    if (pendingX.operation == "kNone" && pendingY.operation == "kNone" && pendingRotation.operation == "kNone") {
        return;
    }
    // All three components are worked out even if one change is pending, because setBodyTransform
    // writes position and angle together. Those without a change keep the node's present value.
    const float x = applyChange(getPositionX(), pendingX);
    const float y = applyChange(getPositionY(), pendingY);
    const float rotation = applyChange(getRotation(), pendingRotation);
    // Cleared before the body is looked up, so changes left for a unit without a body are dropped
    // and not kept for later.
    pendingX = PendingChange();
    pendingY = PendingChange();
    pendingRotation = PendingChange();
    if (b2Body* body = getBody()) {
        // Points become metres and degrees become radians with the sign turned, as nodes and
        // bodies count angles in opposite directions: x 120 becomes 6 and a rotation of 90 becomes
        // about -1.5708.
        setBodyTransform(body, b2Vec2(x * kUnitMetresPerPoint, y * kUnitMetresPerPoint), -(rotation * kUnitDegreesToRadians));
    }
}

// ---- spawning -----------------------------------------------------------------------------------

void JXPObjectAssetUnit::spawnTick()
{
    if (spawnTimer > 0.0f) {
        return;
    }
    // These refusals come before the timer is set, so the next frame tries again. A locked world
    // is in the middle of a step and cannot take new bodies.
    auto* field = dynamic_cast<JXPScreenScene*>(JXPScreen::getRunningScreen());
    if (!field || !field->getWorld() || field->getWorld()->IsLocked()) {
        return;
    }
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    if (!model) {
        return;
    }
    const float rate = model->getSpawnRate();
    // A period that is not a finite number could fail the timer test at every frame.
    spawnTimer = std::isfinite(rate) ? rate : kDefaultSpawnRate;
    // The period has already started, so a failed creation costs a full period and is not retried
    // on the next frame.
    JXPObjectAsset* copy = JXPObjectAsset::create(model);
    if (!copy) {
        return;
    }
    copy->setType(copy->getType() | kSpawnedCopyKind);
    // The copy comes from the same model as the spawner; without this it could be a spawner
    // itself.
    copy->setSpawnedByCharacter(false);
    copy->setLocalZOrder(followsNode ? getLocalZOrder() : model->getZDepth());
    // The copy stands where its spawner stands: its own place is an offset of (0, 0) from it.
    copy->setPosition(0.0f, 0.0f);
    field->attachToParent(copy, this);
    // Must come after the attachment, since a unit's trigger does nothing as long as it has no
    // body.
    copy->trigger();
}

// ---- contacts -----------------------------------------------------------------------------------

b2Vec2 JXPObjectAssetUnit::contactNormal(b2Contact* contact) const
{
    b2Body* body = getBody();
    // With the zero vector passesOneWay knows there is no normal and goes by the other body's
    // motion.
    if (!contact || !body) {
        return b2Vec2(0.0f, 0.0f);
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 normal = manifold.normal;
    // Box2D's normal points from body A to body B, so it is turned round when this unit is B.
    if (contact->GetFixtureB()->GetBody() == body) {
        normal = -normal;
    }
    return intoBodyFrame(normal, body->GetAngle());
}

// The angles are compared as atan2 gives them, without a wrap at pi: directions near pi on
// either side of the cut fail.
bool JXPObjectAssetUnit::passesOneWay(const JXPObjectAsset& other, b2Vec2 normal) const
{
    // True means that the contact holds and false that the other object may pass. If either model
    // has no collision shape, or this one has no one-way vector, the contact holds.
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    const std::shared_ptr<JXBaseModelObject>& otherModel = other.getModel();
    const std::shared_ptr<JXModelPolygon> own = model ? model->getCollisionShape() : nullptr;
    const std::shared_ptr<JXModelPolygon> theirs = otherModel ? otherModel->getCollisionShape() : nullptr;
    if (!own || !theirs) {
        return true;
    }
    fw::Vec2 side = own->getOneWayCollisionVector();
    if (side.x == 0.0f && side.y == 0.0f) {
        return true;
    }
    if (std::fabs(side.x) <= kOneWayEpsilon) {
        side.x = 0.0f;
    }
    if (std::fabs(side.y) <= kOneWayEpsilon) {
        side.y = 0.0f;
    }
    // The vector names the solid side. For (0, 1) a is about 1.5708, so normals with an angle
    // between about 0 and 3.1416 hold: (0, 1) passes the test, while (0, -1) at -1.5708 fails and
    // lets the object through.
    const float a = std::atan2(side.y, side.x);
    b2Body* body = getBody();
    if (normal.x == 0.0f && normal.y == 0.0f && body && other.getBody()) {
        // The reversed velocity stands in for the normal: an object falling with (0, -3) gives (0,
        // 1), the normal it would have when landing on top. The length test avoids scaling up a
        // velocity that is practically zero.
        b2Vec2 velocity = -other.getBody()->GetLinearVelocity();
        if (velocity.Length() >= kOneWayEpsilon) {
            velocity.Normalize();
        }
        normal = intoBodyFrame(velocity, body->GetAngle());
    }
    const float b = std::atan2(normal.y, normal.x);
    return a - kOneWayHalfAngle < b && b < a + kOneWayHalfAngle;
}

void JXPObjectAssetUnit::setJoinedGroundContact(bool onGround) const
{
    b2Body* body = getBody();
    if (!body) {
        return;
    }
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // Relies on the user data of every body joined to this one being null or a JXPObjectAsset
        // pointer.
        auto* joined = reinterpret_cast<JXPObjectAsset*>(edge->other->GetUserData().pointer);
        if (joined && (joined->getType() & kUnitCharacterKind)) {
            if (auto* character = dynamic_cast<JXPObjectAssetCharacter*>(joined)) {
                character->setGrounded(onGround);
            }
        }
    }
}

void JXPObjectAssetUnit::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    if (!other || !isVisible() || !other->isVisible() || other->getState() == kStateDead ||
        other->getState() == kStateRemove) {
        return;
    }
    JXPObjectAsset::beginContact(other, contact, flag);
    // One side with a destroy rule is enough. This and the wake-up below come before the collision
    // type test, so units that block nothing still deal damage and wake up.
    if (destroyType != kDestroyNo || other->getDestroyType() != kDestroyNo) {
        applyContactDamage(this, other);
    }
    b2Body* body = getBody();
    // Only a static body qualifies; one that startMotion has set moving is not woken again.
    if ((other->getType() & kUnitCharacterKind) && body && body->GetType() == b2_staticBody &&
        wakeupType == kCollisionBasedWakeup) {
        trigger();
    }
    if (collisionType == kNoCollision) {
        return;
    }
    const b2Vec2 normal = contactNormal(contact);
    // Without the flag the last one-way result stays and no id is added.
    if (flag) {
        lastOneWayResult = passesOneWay(*other, normal);
        if (!lastOneWayResult && other->getModel()) {
            // Remembered by model id, since preSolve runs on later steps and must know which
            // objects to let through. An id can be listed more than once.
            passThroughIds.push_back(other->getModel()->getId());
        }
    }
    if ((other->getType() & kUnitKind) && (getType() & kUnitCharacterKind)) {
        setJoinedGroundContact(true);
    }
}

void JXPObjectAssetUnit::endContact(JXPObjectAsset* other, b2Contact* contact)
{
    lastOneWayResult = true;
    if (contact) {
        // Undoes the switching off by preSolve, so the contact does not stay disabled.
        contact->SetEnabled(true);
    }
    if (!other) {
        return;
    }
    if (other->getModel()) {
        // Takes out a single entry, so another open contact with the same model id keeps its own.
        const auto found = std::find(passThroughIds.begin(), passThroughIds.end(), other->getModel()->getId());
        if (found != passThroughIds.end()) {
            passThroughIds.erase(found);
        }
    }
    if (collisionType != kNoCollision && (other->getType() & kUnitKind) && (getType() & kUnitCharacterKind)) {
        setJoinedGroundContact(false);
    }
}

void JXPObjectAssetUnit::preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    if (!contact || !other) {
        return;
    }
    const std::shared_ptr<JXBaseModelObject>& model = other->getModel();
    // Box2D enables a contact again for each step, so it has to be switched off here on every step
    // for as long as the id is listed.
    if (model && std::find(passThroughIds.begin(), passThroughIds.end(), model->getId()) != passThroughIds.end()) {
        contact->SetEnabled(false);
    }
    // A unit that follows its parent or moves linearly would otherwise be pushed away by the very
    // object it is attached to.
    if ((followsNode || linearMovement) && other == getParent()) {
        contact->SetEnabled(false);
    }
}
