/*
 * Drives the player's character from control input to its Box2D body and back to its picture.
 * Input calls mostly store a direction, a target or flags and request states. Then update copies
 * the body's pose to the node, runs the base update and applies jump, bounce, ground probe, lean,
 * movement and fall, in that order. Movement sets the velocity or, with direct movement, lets a
 * mouse joint pull the body to directTarget. setState refuses to revive a dead character, and
 * setVisible shows the one animation that fits the state and flags.
 */
#include "JXPObjectAssetCharacter.h"

#include "JXAttributeFloat.h"
#include "JXDebugLog.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelComponentDamage.h"
#include "JXModelObject.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXOneShotSound.h"
#include "JXPAnimationObject.h"
#include "JXPBodyWrites.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetUnit.h"
#include "JXPScreenScene.h"
#include "JXScreenNavigatorAccess.h"
#include "JXSound.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace {

// This and the next constant are inverses and must change together: 100 points are 5 metres, and 5
// metres are 100 points.
constexpr float kCharacterMetresPerPoint = 0.05f;
constexpr float kCharacterPointsPerMetre = 20.0f;
constexpr float kCharacterRadiansToDegrees = 57.29578f;
constexpr float kCharacterDegreesToRadians = 0.017453292f;

constexpr int kCarriedByPathKind = 512;
constexpr int kCharacterKind = 1;
constexpr int kCharacterUnitKind = 2;
constexpr int kDecorationObjectType = 3;
constexpr int kShootAction = 8;

// Sound kinds (JXSound)
constexpr int kJumpSoundKind = 0;
constexpr int kGroundSoundKind = 1;
constexpr int kShootSoundKind = 1;
constexpr int kDefeatedSoundKind = 2;

// The mouse joint of Direct Movement.
constexpr float kMouseJointForce = 10000.0f;
constexpr float kMouseJointFrequency = 10.0f;
constexpr float kMouseJointDampingRatio = 1.0f;

// Below this magnitude a move direction does not turn the character round.
constexpr float kImageDirectionDeadZone = 0.1f;
// Leaning adds no more once the angular velocity passes this (radians per second).
constexpr float kLeanLimit = 5.0f;
constexpr float kMoveForceFactor = 1.25f;
// Auto Tilt: the smoothing kept per update (the float just below 0.4), the largest tilt as a
// fraction of a right angle, the x velocity that gives it, and the turn rate towards it.
constexpr float kTiltSmoothing = 0.39999998f;
constexpr float kTiltShare = 0.6f;
constexpr float kTiltVelocityLimit = 20.0f;
constexpr float kTiltRate = 20.0f;
constexpr float kCharacterHalfPi = 1.57079632679f;

// The character's bullets: the unit's values, as the unit model's texts.
const fw::Vec2 kBulletVelocity(60.0f, 0.0f);
constexpr float kBulletSpawnRate = 0.25f;
constexpr float kBulletSideWithoutSprite = 10.0f;

std::uintptr_t characterUserDataOf(JXPObjectAsset* object) { return reinterpret_cast<std::uintptr_t>(object); }

// Reverses characterUserDataOf. The cast is unchecked, so a fixture's user data must hold a
// JXPObjectAsset pointer or zero.
JXPObjectAsset* objectOf(b2Fixture* fixture)
{
    return fixture ? reinterpret_cast<JXPObjectAsset*>(fixture->GetUserData().pointer) : nullptr;
}

b2Vec2 toMetres(const fw::Vec2& points) { return b2Vec2(points.x * kCharacterMetresPerPoint, points.y * kCharacterMetresPerPoint); }

// The obstacle asset of the character's bullets: the bullet animation's first image gives its
// shape (a small square without one), the character's damage component its damage.
std::shared_ptr<JXModelAssetObstacle> bulletObstacle(const std::shared_ptr<JXModelAnimation>& bullets,
                                                     const JXModelAssetCharacter& character)
{
    auto obstacle = JXModelAssetObstacle::create();
    obstacle->setName(bullets->getName());
    // An empty animation, or a first object without a display model, leads to the 10 by 10
    // rectangle, so the obstacle gets a shape either way.
    const std::shared_ptr<JXModelObject> first = bullets->getObjectAt(0);
    if (const auto sprite = first ? first->getDisplayModel() : nullptr) {
        obstacle->initFromSpriteContainer(sprite);
    } else {
        obstacle->addCollisionRectangle(fw::Size(kBulletSideWithoutSprite, kBulletSideWithoutSprite),
                                        fw::Vec2(0.0f, 0.0f));
    }
    obstacle->setIdleAnimation(bullets);
    if (const auto damage = character.getFirstChild<JXModelComponentDamage>()) {
        auto copy = JXModelComponentDamage::create();
        copy->setDamage(damage->getDamage());
        const auto* delay = damage->getAttribute<JXAttributeFloat>("Damage delay");
        copy->setDamageDelay(delay ? delay->getValue() : 0.0f);
        obstacle->addChild(copy);
    }
    return obstacle;
}

// The placed unit that shoots the bullets: a linear spawner at the character's place.
std::shared_ptr<JXModelObjectAssetUnit> bulletUnitModel(const std::shared_ptr<JXModelAssetObstacle>& obstacle, int z)
{
    auto model = JXModelObjectAssetUnit::create();
    // The origin is the right place because makeBulletUnit ends by making the unit a child of the
    // character.
    model->setPosition(fw::Vec2(0.0f, 0.0f));
    model->setAsset(obstacle);
    model->setZDepth(z);
    // In model units: 60 is 1920 points or 96 metres per second.
    model->setLinearVelocity(kBulletVelocity);
    model->setCollisionType("kNoCollision");
    model->setDestroyType("kDestroyEnemyCollision");
    model->setSpawner(true);
    model->setSpawnAction("kShootingSpawning");
    model->setSpawnRate(kBulletSpawnRate);
    model->setMovementType("kMovementLinear");
    return model;
}

void setVisibleIfChanged(JXPAnimationObject* animation, bool visible)
{
    if (animation && animation->isVisible() != visible) {
        animation->setVisible(visible);
    }
}

bool hasContent(const JXPAnimationObject* animation) { return animation && animation->getChildrenCount() > 0; }

bool isShown(const JXPAnimationObject* animation) { return animation && animation->isVisible(); }

}  // namespace

// ---- ray-cast callback --------------------------------------------------------------------------

float JXPObjectAssetCharacterRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point,
                                                            const b2Vec2& normal, float fraction)
{
    (void)point;
    (void)normal;
    // Returning -1 makes Box2D ignore the fixture and go on with the ray unchanged.
    if (fixture->IsSensor()) {
        return -1.0f;
    }
    JXPObjectAsset* object = objectOf(fixture);
    // The ray starts inside the character's own box, so its own fixture must be passed over.
    // Objects that a collision destroys are not ground either.
    if (!object || object == character || object->getDestroyType() == JXPObjectAsset::kDestroyCollision ||
        object->getDestroyType() == JXPObjectAsset::kDestroyAllCollision) {
        return -1.0f;
    }
    hitObject = object;
    // Returning the fraction cuts the ray at this hit. Box2D reports fixtures in no fixed order,
    // so later reports can only be nearer ones, and the last object stored is the nearest.
    return fraction;
}

// ---- construction and destruction ---------------------------------------------------------------

JXPObjectAssetCharacter::JXPObjectAssetCharacter(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kCharacterKind);
    collisionType = kCharacterCollision;
    destroyType = kDestroyEnemyCollision;
    trigger();
    // Must precede makeAnimations, which reads the up-force setting to decide whether the jump
    // animation gets an end callback.
    applyAssetSettings();
    makeAnimations();
    // Starts equal to the setting, so the first update does not mistake it for a changed bounce
    // force.
    lastBounceForce = gameplaySettings->getBounceForce();
    if (const auto placed = characterModel()) {
        if (const std::shared_ptr<JXModelSound> sound = placed->getShootSound()) {
            shootSound = new JXSound(sound, kShootSoundKind);
        }
    }
}

// Gives back the references taken in makeAnimations and destroys the joint's anchor while the
// world pointer is still held. The base destructor then requests state 7, but by that time virtual
// calls no longer reach this class, so removeFromPlay does not run from there.
JXPObjectAssetCharacter::~JXPObjectAssetCharacter()
{
    for (JXPAnimationObject* animation : {defaultAnimation, shootingAnimation, jumpAnimation, moveAnimation}) {
        if (animation) {
            animation->release();
        }
    }
    // This animation was never retained here; its parent link is what keeps it, so it is detached
    // and not released.
    if (defeatedAnimation) {
        defeatedAnimation->removeFromParent();
    }
    delete shootSound;
    shootSound = nullptr;
    activePowerups.clear();
    destroyMouseJoint();
}

std::shared_ptr<JXModelObjectAssetCharacter> JXPObjectAssetCharacter::characterModel() const
{
    return std::dynamic_pointer_cast<JXModelObjectAssetCharacter>(getModel());
}

std::shared_ptr<JXModelAssetCharacter> JXPObjectAssetCharacter::characterAsset() const
{
    const auto placed = characterModel();
    return placed ? placed->getCharacterAsset() : nullptr;
}

void JXPObjectAssetCharacter::applyAssetSettings()
{
    if (const auto asset = characterAsset()) {
        gameplaySettings->applyCharacterSettings(asset->getFirstChild<JXModelComponentCharacterGameplaySettings>());
    }
}

JXPAnimationObject* JXPObjectAssetCharacter::makeAnimation(const std::shared_ptr<JXModelAnimation>& model, bool visible)
{
    if (!model) {
        return nullptr;
    }
    const std::shared_ptr<JXBaseModelObject>& placed = getModel();
    JXPAnimationObject* animation = JXPAnimationObject::create(model, this, true);
    animation->setOpacity(placed ? placed->getOpacity(0.0f, 0) : 1.0f);
    animation->setVisible(visible);
    addChild(animation, placed ? placed->getZDepth() : 0);
    return animation;
}

void JXPObjectAssetCharacter::makeAnimations()
{
    const auto placed = characterModel();
    if (!placed) {
        return;
    }
    defaultAnimation = makeAnimation(placed->getDefaultAnimation(), true);
    shootingAnimation = makeAnimation(placed->getShootingAnimation(), false);
    const std::shared_ptr<JXModelAnimation> jump = placed->getJumpAnimation();
    // An empty jump animation is not built, so jumpAnimation stays null and the jumping state
    // shows the default animation.
    if (jump && !jump->getObjects().empty()) {
        jumpAnimation = makeAnimation(jump, false);
        // When jumps need no ground contact, the end of the jump animation brings the default one
        // back. Otherwise the jump picture stays until setVisible chooses again with the character
        // grounded.
        if (!gameplaySettings->isUpForceFromGround()) {
            jumpAnimation->animationEndedCallback = [this] {
                setVisibleIfChanged(jumpAnimation, false);
                setVisibleIfChanged(defaultAnimation, true);
            };
        }
    }
    moveAnimation = makeAnimation(placed->getMoveAnimation(), false);
    // They are children too, but the extra reference keeps the pointers valid if one is detached.
    // The destructor releases each once.
    for (JXPAnimationObject* animation : {defaultAnimation, shootingAnimation, jumpAnimation, moveAnimation}) {
        if (animation) {
            animation->retain();
        }
    }
}

// ---- movement and controls ----------------------------------------------------------------------

void JXPObjectAssetCharacter::setMoveDirection(const fw::Vec2& direction)
{
    // While the path bit is set in the type, the direction is ignored and flags, state and facing
    // stay as they are.
    if (getType() & kCarriedByPathKind) {
        return;
    }
    moveDirection = direction;
    // A zero direction means stop. Clearing the flag matters as well as the state, because
    // setGrounded and chooseAnimation decide by the flag.
    if (direction.length() == 0.0f) {
        controlFlags &= ~kFlagMoving;
        setState(kStateIdle);
        return;
    }
    controlFlags |= kFlagMoving;
    setState(kStateMoving);
    if (!gameplaySettings->isImageDirection()) {
        return;
    }
    // Turns only when the direction disagrees with the current facing: x = -0.5 at scale 1 flips
    // to -1, a second -0.5 changes nothing, and x = 0.05 lies in the dead zone and keeps the
    // facing.
    const bool turnRight = direction.x > kImageDirectionDeadZone && getScaleX() < 0.0f;
    const bool turnLeft = direction.x < -kImageDirectionDeadZone && getScaleX() > 0.0f;
    if (turnRight || turnLeft) {
        setScaleX(-getScaleX());
        // A Box2D fixture does not follow the node's scale, so the mirrored outline has to be
        // built anew.
        rebuildFixtureAtScale();
    }
}

// Like every fixture swap of a character, the new fixture keeps the character's filter: without
// it a turned character would collide with the other characters and its own bullets.
void JXPObjectAssetCharacter::rebuildFixtureAtScale()
{
    b2Body* body = getBody();
    if (!body) {
        return;
    }
    std::shared_ptr<JXModelPolygon> shape;
    // The outline of the animation state being shown has priority; the model's own shape is the
    // fallback. With neither, the old fixture stays.
    if (currentStateAnimation != stateAnimations.end()) {
        shape = currentStateAnimation->second.shape;
    }
    if (!shape) {
        const std::shared_ptr<JXBaseModelObject>& model = getModel();
        shape = model ? model->getCollisionShape() : nullptr;
    }
    if (!shape) {
        return;
    }
    b2FixtureDef definition = shape->createFixtureDef(getScaleX(), getScaleY());
    if (!definition.shape) {
        return;
    }
    definition.userData.pointer = characterUserDataOf(this);
    definition.isSensor = false;
    // Category 2 with mask 1 meets only fixtures of category 1 that accept it. The shared negative
    // group stops collisions within the group whatever the bits say. Keep these values equal to
    // those in initPhysics.
    definition.filter.categoryBits = 2;
    definition.filter.maskBits = 1;
    definition.filter.groupIndex = -1;
    // Box2D forbids fixture changes during its step, so a turn must not be requested from a
    // contact handler.
    assert(!body->GetWorld()->IsLocked());
    if (b2Fixture* first = body->GetFixtureList()) {
        // The turned outline keeps the body's density: without it the body has no mass, and
        // gravity no longer moves it.
        definition.density = first->GetDensity();
        body->DestroyFixture(first);
    }
    body->CreateFixture(&definition);
    // CreateFixture clones the shape, so the one allocated for the definition still has to be
    // freed here.
    delete definition.shape;
}

void JXPObjectAssetCharacter::applyAnalogMove(float x, float y)
{
    const fw::Vec2 speed = gameplaySettings->getMoveSpeed();
    const fw::Vec2 step(speed.x * x, speed.y * y);
    if (!usesDirectMovement()) {
        setMoveDirection(moveDirection + step);
        return;
    }
    // The target is in scene points: move speed 4 and x = 0.5 shift it by 2 points per call. The
    // body follows when moveDirectly passes the target to the mouse joint.
    directTarget += step;
    if (x != 0.0f || y != 0.0f) {
        controlFlags |= kFlagMoving;
        setState(kStateMoving);
    } else {
        controlFlags &= ~kFlagMoving;
        setState(kStateIdle);
    }
}

void JXPObjectAssetCharacter::applyPowerupPush(float x, float y)
{
    if (usesDirectMovement()) {
        applyAnalogMove(x, y);
        return;
    }
    b2Body* body = getBody();
    if (body && body->GetType() != b2_staticBody) {
        // Replaces the whole velocity instead of adding to it, so repeated pushes do not build up.
        setBodyLinearVelocity(body, b2Vec2(x, y));
    }
}

void JXPObjectAssetCharacter::jump()
{
    const JXPGameplaySettings& settings = *gameplaySettings;
    // With the ground rule on, only the first jump needs ground: once jumpCount is 1, further
    // jumps may start in the air.
    if (settings.isUpForceFromGround() && !(controlFlags & kFlagGrounded) && jumpCount == 0) {
        return;
    }
    // A counter of 2 lets jumps through at counts 0 and 1 and refuses at 2 until a landing resets
    // the count. A counter of 0 sets no limit.
    if (settings.getUpForceCounter() > 0.0f && static_cast<float>(jumpCount) >= settings.getUpForceCounter()) {
        return;
    }
    if (settings.getUpForce().length() == 0.0f) {
        return;
    }
    ++jumpCount;
    // No velocity is set here. The flag makes holdJump push in the coming updates, until its time
    // is up, endJump is called or a bounce takes over.
    controlFlags |= kFlagJumpHeld;
    jumpTime = 0.0f;
    if (const auto placed = characterModel()) {
        playOneShot(placed->getJumpSound(), kJumpSoundKind);
    }
    if (isEnabled()) {
        setState(kStateJumping);
    }
    const fw::Vec2 bounce = settings.getBounceForce();
    if (bounce.x != 0.0f && bounce.y != 0.0f) {
        controlFlags &= ~kFlagGrounded;
    }
}

// Ends only the upward push; the speed already gained and the jump count remain.
void JXPObjectAssetCharacter::endJump() { controlFlags &= ~kFlagJumpHeld; }

void JXPObjectAssetCharacter::setGrounded(bool onGround)
{
    if (!onGround) {
        controlFlags &= ~kFlagGrounded;
        return;
    }
    // probeGround calls this on every update spent standing, so without this return the landing
    // sound and the bounce would repeat each time.
    if (controlFlags & kFlagGrounded) {
        return;
    }
    jumpCount = 0;
    if (getState() != kStateDead) {
        if (const auto placed = characterModel()) {
            playOneShot(placed->getGroundCollision(), kGroundSoundKind);
        }
        if (gameplaySettings->getBounceForce().length() > 0.0f) {
            // Only marks the bounce. update handles bounces before it probes the ground, so a
            // landing found by the probe bounces on the next update.
            controlFlags |= kFlagBouncePending;
            controlFlags &= ~kFlagJumpHeld;
        }
    }
    // A dead character stays dead here, because setState refuses both of these states.
    setState((controlFlags & kFlagMoving) ? kStateMoving : kStateIdle);
    controlFlags |= kFlagGrounded;
}

bool JXPObjectAssetCharacter::usesDirectMovement() const { return gameplaySettings->isDirectMovement(); }

void JXPObjectAssetCharacter::setBodyPosition(const fw::Vec2& p)
{
    b2Body* body = getBody();
    if (!body) {
        return;
    }
    const b2Vec2 from = body->GetPosition();
    const b2Vec2 to = toMetres(p);
    if (!setBodyTransform(body, to, body->GetAngle())) {
        debugLog("[JXPObjectAssetCharacter] position is not finite: not moved");
        return;
    }
    // Joined bodies shift by the same distance so that the joints are not stretched. From (1, 0)
    // metres to the point (40, 0), which is (2, 0) metres, every joined body moves by (1, 0) and
    // keeps its angle.
    const b2Vec2 offset = to - from;
    // Each joined body once, however many joints lead to it.
    std::unordered_set<b2Body*> moved{body};
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        for (b2Body* joined : {edge->joint->GetBodyA(), edge->joint->GetBodyB()}) {
            if (moved.insert(joined).second) {
                setBodyTransform(joined, joined->GetPosition() + offset, joined->GetAngle());
            }
        }
    }
}

void JXPObjectAssetCharacter::setEnabled(bool enabled)
{
    JXPObjectAsset::setEnabled(enabled);
    // Without a world (it went first: detachFromWorld) the joint went with it.
    if (!usesDirectMovement() || !mouseJoint || !world) {
        return;
    }
    // Disabling takes the joint's force away but keeps the joint. On enabling, the target is first
    // set to the present position; otherwise the body would be pulled to where the target was
    // left.
    if (enabled) {
        directTarget = getPosition();
        mouseJoint->SetMaxForce(kMouseJointForce);
    } else {
        mouseJoint->SetMaxForce(0.0f);
    }
}

std::array<float, 4> JXPObjectAssetCharacter::getPhysicsBox() const
{
    const b2Body* body = getBody();
    // A disabled body has no broad-phase proxies, and GetAABB may not be asked for one then. All
    // zeros means there is no box.
    const b2Fixture* fixture = body && body->IsEnabled() ? body->GetFixtureList() : nullptr;
    if (!fixture) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const b2AABB& box = fixture->GetAABB(0);
    b2Vec2 shift(0.0f, 0.0f);
    if (mouseJoint && world) {
        // Moves the box by the distance the joint still has to pull, so it describes where the
        // body is heading. The result is in metres: minimum x and y, then maximum x and y.
        shift = mouseJoint->GetTarget() - body->GetWorldCenter();
    }
    return {box.lowerBound.x + shift.x, box.lowerBound.y + shift.y, box.upperBound.x + shift.x,
            box.upperBound.y + shift.y};
}

fw::Vec2 JXPObjectAssetCharacter::getCharacterPosition() const { return getPosition(); }

// ---- update -------------------------------------------------------------------------------------

void JXPObjectAssetCharacter::update(float dt)
{
    b2Body* body = getBody();
    if (body) {
        // The pose is copied before the base update, so that update works with the place the
        // physics reached. A body at x = 3 metres puts the node at 60 points.
        setPosition(body->GetPosition().x * kCharacterPointsPerMetre, body->GetPosition().y * kCharacterPointsPerMetre);
        // Box2D angles grow counter-clockwise in radians and node rotation clockwise in degrees,
        // hence the sign: 0.5 becomes about -28.6.
        setRotation(-(body->GetAngle() * kCharacterRadiansToDegrees));
    }
    JXPObjectAsset::update(dt);
    // The asset update may have ended the object's body (a state change through a component).
    body = getBody();
    // Rebuilt on every update: holdJump and moveByForce add to it, and nothing may carry over.
    pushForce = fw::Vec2(0.0f, 0.0f);
    if (controlFlags & kFlagJumpHeld) {
        holdJump(body, dt);
    }
    if (body) {
        if (controlFlags & kFlagBouncePending) {
            applyBounce(body);
        }
        // Comes before the movement because moveByForce applies the air drag by the grounded flag.
        // The body must be enabled for its box to be readable.
        if (!usesDirectMovement() && body->IsEnabled()) {
            probeGround(body);
        }
        lean(body);
        if (usesDirectMovement()) {
            moveDirectly(body, dt);
        } else {
            moveByForce(body);
        }
        // Last of the motion steps, so movement does not overwrite the launch velocity. A death
        // later in this same update falls on the next one.
        if (fallPending) {
            fall(body);
        }
    }
    if (killPending) {
        // Cleared before the request. If active power-ups make setState refuse the death, the
        // request is dropped and not tried again.
        killPending = false;
        setState(kStateDead);
    }
    const fw::Vec2 bounce = gameplaySettings->getBounceForce();
    // A new bounce force makes the character count as airborne, so the next ground hit is a fresh
    // landing and uses the new force.
    if (bounce.x != lastBounceForce.x || bounce.y != lastBounceForce.y) {
        lastBounceForce = bounce;
        controlFlags &= ~kFlagGrounded;
    }
    if (body) {
        syncFixedRotation(body);
    }
}

void JXPObjectAssetCharacter::holdJump(b2Body* body, float dt)
{
    const fw::Vec2 force = gameplaySettings->getUpForce();
    if (body && body->GetType() != b2_staticBody) {
        // Sets the vertical speed anew on each update, so gravity cannot wear it down while the
        // jump is held; the horizontal speed is kept.
        setBodyLinearVelocity(body, b2Vec2(body->GetLinearVelocity().x, force.y));
    }
    // moveByForce adds this on top: an up force of 10 gives 10 here and 20 there, before the limit
    // of the vertical move speed, if one is set.
    pushForce += force;
    jumpTime += dt;
    // Checked after the push, so even a duration of 0 gives one update of lift. A duration of 0.05
    // at 0.02 per update gives three.
    if (jumpTime >= gameplaySettings->getUpForceDuration()) {
        controlFlags &= ~kFlagJumpHeld;
    }
}

void JXPObjectAssetCharacter::applyBounce(b2Body* body)
{
    const fw::Vec2 bounce = gameplaySettings->getBounceForce();
    setBodyLinearVelocity(body, b2Vec2(bounce.x, bounce.y));
    controlFlags &= ~(kFlagBouncePending | kFlagJumpHeld);
}

JXPObjectAsset* JXPObjectAssetCharacter::castGroundRay(const b2Vec2& from, const b2Vec2& to)
{
    // Needs a world and a finite ray with length; probeGround checks both before calling.
    JXPObjectAssetCharacterRaycastCallback callback(this);
    world->RayCast(&callback, from, to);
    return callback.hitObject;
}

// Two crossed rays under the broad-phase box of the first fixture, reaching "Ground Threshold"
// above and below its bottom edge.
void JXPObjectAssetCharacter::probeGround(b2Body* body)
{
    // At take-off the rays would still reach the ground and reset the jump count, so a held jump
    // counts as airborne without a cast.
    if (controlFlags & kFlagJumpHeld) {
        controlFlags &= ~kFlagGrounded;
        return;
    }
    const b2Fixture* fixture = body->GetFixtureList();
    if (!fixture || !world) {
        return;
    }
    const b2AABB& box = fixture->GetAABB(0);
    const float threshold = gameplaySettings->getGroundThreshold();
    // For a box from (1, 2) to (3, 4) and a threshold of 0.1, the rays run from (1, 2.1) to (3,
    // 1.9) and from (3, 2.1) to (1, 1.9). The second is cast only when the first finds nothing.
    const b2Vec2 firstFrom(box.lowerBound.x, box.lowerBound.y + threshold);
    const b2Vec2 firstTo(box.upperBound.x, box.lowerBound.y - threshold);
    const b2Vec2 secondFrom(box.upperBound.x, box.lowerBound.y + threshold);
    const b2Vec2 secondTo(box.lowerBound.x, box.lowerBound.y - threshold);
    // Box2D stops the program on a ray that is not finite or has no length.
    const b2Vec2 ray = firstTo - firstFrom;
    if (!isFinitePoint(firstFrom) || !isFinitePoint(firstTo) || !(ray.LengthSquared() > 0.0f) ||
        !std::isfinite(ray.LengthSquared())) {
        debugLog("[JXPObjectAssetCharacter] ground probe skipped: its ray is not finite or has no length");
        return;
    }
    JXPObjectAsset* hit = castGroundRay(firstFrom, firstTo);
    if (!hit) {
        hit = castGroundRay(secondFrom, secondTo);
    }
    if (!hit) {
        controlFlags &= ~kFlagGrounded;
        return;
    }
    // The probe reports contacts itself, with a null contact, on every update that finds ground.
    // Handlers therefore must accept null and repeated calls, unlike the single begin event from
    // Box2D.
    hit->beginContact(this, nullptr, false);
    if (hit->canCollide() && hit->getCollisionType() == kCharacterCollision &&
        hit->getObjectType() != kDecorationObjectType) {
        beginContact(hit, nullptr, false);
        setGrounded(true);
    }
}

void JXPObjectAssetCharacter::lean(b2Body* body)
{
    if (body->GetType() == b2_staticBody) {
        return;
    }
    float w = body->GetAngularVelocity();
    const bool left = (controlFlags & kFlagLeanLeft) != 0;
    const bool right = (controlFlags & kFlagLeanRight) != 0;
    if (left && w > -kLeanLimit) {
        w += gameplaySettings->getLeftLeanForce() * leanFactor;
    }
    if (right && w < kLeanLimit) {
        w -= gameplaySettings->getRightLeanForce() * leanFactor;
    }
    // Without a lean the spin is scaled on every update: at a rotation scale of 0.5, an angular
    // velocity of 4 becomes 2, then 1.
    if (!left && !right) {
        w *= gameplaySettings->getRotationScale();
    }
    setBodyAngularVelocity(body, w);
}

void JXPObjectAssetCharacter::moveDirectly(b2Body* body, float dt)
{
    const JXPGameplaySettings& settings = *gameplaySettings;
    if (settings.isForcedMovement()) {
        const fw::Vec2 speed = settings.getMoveSpeed();
        const float angle = settings.getGameplayAngle() * kCharacterDegreesToRadians;
        // The factor 60 makes the game speed points per update at 60 updates a second: speed 2
        // advances the target by 2 points at 1/60 second and by 4 at 1/30. The moveDirection part
        // below is per update, without dt.
        const fw::Vec2 forced = fw::Vec2::forAngle(-angle) * (settings.getGameSpeed() * dt * 60.0f);
        const fw::Vec2 next = directTarget + fw::Vec2(speed.x * moveDirection.x, speed.y * moveDirection.y) + forced;
        // The target accumulates, so a single value that is not finite would spoil it for good;
        // such a step is left out.
        if (std::isfinite(next.x) && std::isfinite(next.y)) {
            directTarget = next;
        }
    }
    if (mouseJoint && world) {
        const b2Vec2 target = toMetres(directTarget);
        if (isFinitePoint(target)) {
            mouseJoint->SetTarget(target);
        }
    }
    const auto placed = characterModel();
    if (placed && placed->isAutoTilt()) {
        const float vx = std::clamp(body->GetLinearVelocity().x, -kTiltVelocityLimit, kTiltVelocityLimit);
        // Each update keeps 0.4 of the old tilt and adds up to 0.942 radians against the direction
        // of travel. At a steady x velocity of 20 the tilt goes from 0 to -0.942, then -1.319, and
        // approaches -1.571.
        tiltAngle = tiltAngle * kTiltSmoothing + (vx / -kTiltVelocityLimit) * kCharacterHalfPi * kTiltShare;
        // Turns in proportion to the angle still missing, 0.1 radians giving 2 radians per second.
        // This replaces the angular velocity that lean has just set.
        setBodyAngularVelocity(body, (tiltAngle - body->GetAngle()) * kTiltRate);
    }
}

void JXPObjectAssetCharacter::moveByForce(b2Body* body)
{
    const JXPGameplaySettings& settings = *gameplaySettings;
    const float gameSpeed = settings.getGameSpeed();
    if (gameSpeed != 0.0f && settings.isForcedMovement()) {
        pushForce += fw::Vec2::forAngle(-settings.getGameplayAngle() * kCharacterDegreesToRadians) * gameSpeed;
    }
    const fw::Vec2 speed = settings.getMoveSpeed();
    // The factor lets full input reach the limit at once: direction 1 and speed 8 push by 10,
    // which from rest is clamped to 8. From -8 it gives 2 first, then 8.
    pushForce += fw::Vec2(moveDirection.x * speed.x * kMoveForceFactor, moveDirection.y * speed.y * kMoveForceFactor);
    b2Vec2 velocity = b2Vec2(pushForce.x, pushForce.y) + body->GetLinearVelocity();
    // A move speed of 0 on an axis means no limit there, so jump and gravity speeds pass
    // unclamped. The forced game speed falls under the same limit.
    if (speed.x > 0.0f) {
        velocity.x = std::clamp(velocity.x, -speed.x, speed.x);
    }
    if (speed.y > 0.0f) {
        velocity.y = std::clamp(velocity.y, -speed.y, speed.y);
    }
    // Drag acts only in the air and after the clamp, as a factor per update: 8 with a drag of 0.5
    // leaves 4.
    if (!(controlFlags & kFlagGrounded)) {
        const fw::Vec2 drag = settings.getCharacterFriction();
        velocity.x *= drag.x;
        velocity.y *= drag.y;
    }
    if (body->GetType() != b2_staticBody) {
        setBodyLinearVelocity(body, velocity);
    }
}

// The dead character jumps up and falls through everything, with the bodies joined to it.
void JXPObjectAssetCharacter::fall(b2Body* body)
{
    fallPending = false;
    if (b2Fixture* first = body->GetFixtureList()) {
        // As a sensor the fixture still reports contacts but no longer gets a collision response,
        // so nothing holds the body up.
        first->SetSensor(true);
    }
    const auto placed = characterModel();
    const float launch = placed ? placed->getFallAttribute() * kCharacterPointsPerMetre : 0.0f;
    setBodyLinearVelocity(body, b2Vec2(0.0f, launch));
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // The mouse joint's anchor is among the joined bodies and has no fixture, hence the check.
        if (b2Fixture* first = edge->other->GetFixtureList()) {
            first->SetSensor(true);
        }
    }
}

void JXPObjectAssetCharacter::syncFixedRotation(b2Body* body)
{
    const bool fixed = gameplaySettings->isFixedRotation();
    // The setting can change during play, so it is compared on every update, while the angle is
    // reset only at the change. A model rotation of 90 degrees becomes -1.571 radians.
    if (body->IsFixedRotation() == fixed) {
        return;
    }
    body->SetFixedRotation(fixed);
    if (fixed) {
        const std::shared_ptr<JXBaseModelObject>& model = getModel();
        const float degrees = model ? model->getRotation(0.0f, 0) : 0.0f;
        setBodyTransform(body, body->GetPosition(), -degrees * kCharacterDegreesToRadians);
    }
}

// ---- physics set-up -----------------------------------------------------------------------------

void JXPObjectAssetCharacter::destroyMouseJoint()
{
    // The anchor goes with its joint; both belong to the world, which may already have gone
    // (then world is null).
    if (world && anchorBody) {
        // Box2D destroys no bodies during its step. Destroying the anchor also destroys the joint,
        // so both pointers are cleared together, and a second call finds nothing to do.
        assert(!world->IsLocked());
        world->DestroyBody(anchorBody);
    }
    anchorBody = nullptr;
    mouseJoint = nullptr;
}

void JXPObjectAssetCharacter::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    // Comes before the base call, because the base stores the new world while the old anchor has
    // to be destroyed through the world that made it.
    destroyMouseJoint();
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    b2Body* body = getBody();
    if (!body) {
        return;
    }
    // The base builds a static body, which neither gravity nor a velocity would move.
    body->SetType(b2_dynamicBody);
    if (b2Fixture* first = body->GetFixtureList()) {
        b2Filter filter;
        filter.categoryBits = 2;
        filter.maskBits = 1;
        filter.groupIndex = -1;
        first->SetFilterData(filter);
        first->SetSensor(false);
    }
    body->SetFixedRotation(gameplaySettings->isFixedRotation());
    directTarget = getCharacterPosition();
    if (usesDirectMovement()) {
        b2BodyDef anchorDefinition;
        // A default definition gives a static body without fixtures, which serves only as the
        // fixed end of the joint.
        anchorBody = world->CreateBody(&anchorDefinition);
        b2MouseJointDef joint;
        joint.bodyA = anchorBody;
        joint.bodyB = body;
        joint.collideConnected = false;
        // Box2D takes the initial target as the point where the joint grips the body, so it must
        // be the character's own position at creation.
        joint.target = toMetres(getCharacterPosition());
        joint.maxForce = kMouseJointForce;
        // Derives stiffness and damping from the bodies' masses. The body must therefore already
        // be dynamic and have its fixture; the anchor has no mass, so the character's counts.
        b2LinearStiffness(joint.stiffness, joint.damping, kMouseJointFrequency, kMouseJointDampingRatio, anchorBody,
                          body);
        mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&joint));
    }
    makeBulletUnit();
}

void JXPObjectAssetCharacter::makeBulletUnit()
{
    const auto placed = characterModel();
    const std::shared_ptr<JXModelAssetCharacter> asset = characterAsset();
    const std::shared_ptr<JXModelAnimation> bullets = placed ? placed->getBulletAnimation() : nullptr;
    if (!asset || !bullets || bullets->getObjects().empty()) {
        return;
    }
    const int z = getLocalZOrder() - 1;
    const std::shared_ptr<JXModelObjectAssetUnit> model = bulletUnitModel(bulletObstacle(bullets, *asset), z);
    auto* unit = new JXPObjectAssetUnit(model);
    unit->init();
    // preSolve recognises what the character spawned by this mark and lets it pass through the
    // character.
    unit->setSpawnedByCharacter(true);
    fw::Node* layer = getGameLayer();
    if (layer) {
        // The unit is first placed directly in the layer for its physics set-up and moved under
        // the character afterwards. The reference from new keeps it alive between the two parents
        // and is released at the end.
        layer->addChild(unit, z);
    }
    unit->setGameLayer(layer);
    unit->initPhysics(world, true);
    unit->setType(kCharacterKind);
    // Under the character it travels with it.
    unit->removeFromParent();
    addChild(unit, z);
    unit->release();
}

// ---- contacts -----------------------------------------------------------------------------------

void JXPObjectAssetCharacter::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    JXPObjectAsset::beginContact(other, contact, flag);
    // Read after the callbacks, since one of them may have changed the state. A dead or removed
    // character takes no part in contact damage.
    const int state = getState();
    if (!other || state == kStateDead || state == kStateRemove) {
        return;
    }
    // When neither side has a destroy type the damage rules are skipped. Ground found by the probe
    // arrives here too, again on each update.
    if (destroyType != kDestroyNo || other->getDestroyType() != kDestroyNo) {
        applyContactDamage(this, other);
    }
}

void JXPObjectAssetCharacter::preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    if (!contact) {
        return;
    }
    const int kinds = other ? other->getType() : 0;
    // A type with both bits 1 and 2, such as 3, or an object the character spawned does not push
    // it. Box2D re-enables a contact before each step, so this has to be repeated every time.
    if (((kinds & kCharacterKind) && (kinds & kCharacterUnitKind)) || (other && other->isSpawnedByCharacter())) {
        contact->SetEnabled(false);
    }
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    contactManifold.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                               b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    // Friction fades as the surface gets steeper, so the character does not stick to walls: a
    // floor normal (0, 1) keeps all of it, a slope with normal x 0.6 keeps 0.4, and a wall with
    // normal (1, 0) none.
    contact->SetFriction(gameplaySettings->getPlatformFriction() * (1.0f - std::fabs(contactManifold.normal.x)));
}

// ---- states and visibility ----------------------------------------------------------------------

void JXPObjectAssetCharacter::setState(int state)
{
    // While any power-up is active the character cannot die; the request has no effect at all.
    if (state == kStateDead && !activePowerups.empty()) {
        return;
    }
    const int current = getState();
    // From dead only removal is possible, and removal is final. This also makes die and
    // removeFromPlay run at most once each.
    if ((current == kStateDead && state != kStateRemove) || current == kStateRemove) {
        return;
    }
    // Before the switch, so that calls made from die or removeFromPlay meet the new state and are
    // judged by the check above.
    JXPObjectAsset::setState(state);
    switch (state) {
    case kStateIdle:
        // Stops the loop started by the shooting state. Moving and jumping leave it playing.
        if (shootSound) {
            shootSound->stopLooping();
        }
        break;
    case kStateShooting:
        if (shootingAnimation) {
            shootingAnimation->play();
        }
        if (shootSound) {
            shootSound->play(true, false);
        }
        break;
    case kStateJumping:
        if (jumpAnimation) {
            jumpAnimation->play();
        }
        break;
    case kStateDead:
        die();
        break;
    case kStateRemove:
        removeFromPlay();
        break;
    default:
        break;
    }
}

void JXPObjectAssetCharacter::die()
{
    if (JXPInputController* controller = JXPInputController::peekInstance()) {
        controller->releaseAction(kShootAction, this);
    }
    // Clears the direction and the moving flag. The idle state it asks for is refused, because the
    // character is already dead.
    setMoveDirection(fw::Vec2(0.0f, 0.0f));
    const auto placed = characterModel();
    const std::shared_ptr<JXModelAnimation> defeated = placed ? placed->getDefeatedAnimation() : nullptr;
    if (defeated && !defeatedAnimation) {
        defeatedAnimation = JXPAnimationObject::create(defeated, this, true);
        // Added hidden; the setVisible call below then chooses it for the dead state and hides the
        // others, provided it has children.
        defeatedAnimation->setVisible(false);
        defeatedAnimation->setOpacity(placed->getOpacity(0.0f, 0));
        defeatedAnimation->play();
        addChild(defeatedAnimation, placed->getZDepth());
        setVisible(true);
    }
    // With nothing to play, removal follows at once, inside this call. The rest of the method
    // still runs, which is possible because removeFromPlay defers the release.
    if (!defeated || defeated->getObjects().empty()) {
        debugLog("deathAnimationDidEnd --- ");
        setState(kStateRemove);
    }
    if (placed) {
        JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled();
        if (JXPScreenScene* field = navigator ? navigator->getGameScreenNode() : nullptr) {
            field->setFlash(placed->getCameraFlash());
            field->setShake(placed->getCameraShake());
        }
        if (placed->getFallAttribute() > 0.0f) {
            fallPending = true;
        }
        playOneShot(placed->getDefeatedSound(), kDefeatedSoundKind);
    }
    if (shootSound) {
        shootSound->stopLooping();
    }
}

void JXPObjectAssetCharacter::removeFromPlay()
{
    // The controller may hold the last reference: the character lives on until the pool drains,
    // so that the operation that removed it can finish.
    retain();
    autorelease();
    if (JXPInputController* controller = JXPInputController::peekInstance()) {
        controller->removeCharacter(this);
    }
    // Works on a copy, since a child's removal may change the list of children.
    const std::vector<fw::Node*> children = getChildren();
    for (fw::Node* child : children) {
        if (auto* object = dynamic_cast<JXPObject*>(child)) {
            object->setState(kStateRemove);
        }
    }
}

void JXPObjectAssetCharacter::setShooting(bool shooting)
{
    if (shooting) {
        controlFlags |= kFlagShooting;
        setState(kStateShooting);
    } else {
        controlFlags &= ~kFlagShooting;
        // Idle is requested even while the character moves. The moving flag is untouched, and
        // chooseAnimation uses it to show the move animation in the idle state.
        setState(kStateIdle);
    }
}

bool JXPObjectAssetCharacter::blocksLight() const
{
    const int state = getState();
    if (state == kStateDead || state == kStateRemove) {
        return false;
    }
    const auto placed = characterModel();
    return placed && placed->isCastShadow();
}

JXPAnimationObject* JXPObjectAssetCharacter::chooseAnimation(bool* keep) const
{
    *keep = false;
    const bool grounded = (controlFlags & kFlagGrounded) != 0;
    // A jump picture already on show is kept in the air through idle, moving and shooting. Only
    // the jumping state can bring it up, and landing ends it.
    const bool jumpShown = !grounded && isShown(jumpAnimation);
    switch (getState()) {
    case kStateIdle:
        if (jumpShown) return jumpAnimation;
        if ((controlFlags & kFlagMoving) && hasContent(moveAnimation)) return moveAnimation;
        if ((controlFlags & kFlagShooting) && hasContent(shootingAnimation)) return shootingAnimation;
        return defaultAnimation;
    case kStateMoving:
        if (jumpShown) return jumpAnimation;
        if (hasContent(moveAnimation)) return moveAnimation;
        return defaultAnimation;
    case kStateShooting:
        if (jumpShown) return jumpAnimation;
        // Asks whether the move animation is visible, not whether it exists: a character that
        // starts shooting on the run keeps running, one that stands shows the shooting animation.
        if (isShown(moveAnimation)) return moveAnimation;
        if (hasContent(shootingAnimation)) return shootingAnimation;
        return defaultAnimation;
    case kStateJumping:
        return hasContent(jumpAnimation) ? jumpAnimation : defaultAnimation;
    case kStateDead:
        return hasContent(defeatedAnimation) ? defeatedAnimation : defaultAnimation;
    // Other states, removal among them, leave the visibility of all animations as it is.
    default:
        *keep = true;
        return nullptr;
    }
}

void JXPObjectAssetCharacter::setVisible(bool visible)
{
    JXPObjectAsset::setVisible(visible);
    JXPAnimationObject* const all[] = {defaultAnimation, shootingAnimation, jumpAnimation, defeatedAnimation,
                                       moveAnimation};
    // A current state animation from the base takes the place of the built-in ones, so all five
    // are hidden then too.
    if (!visible || getCurrentStateAnimation()) {
        for (JXPAnimationObject* animation : all) {
            setVisibleIfChanged(animation, false);
        }
        return;
    }
    bool keep = false;
    JXPAnimationObject* chosen = chooseAnimation(&keep);
    if (keep) {
        return;
    }
    // At most one ends up visible; a null choice hides them all.
    for (JXPAnimationObject* animation : all) {
        setVisibleIfChanged(animation, animation == chosen);
    }
}

// The character's node paints nothing of its own; its child animations are what is seen.
void JXPObjectAssetCharacter::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    (void)renderer;
    (void)transform;
    (void)flags;
}
