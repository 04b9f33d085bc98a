/*
 * Changes the velocity, position, rotation and scale of a unit when it starts touching this
 * trigger. beginContact first lets affectedUnit pick out units placed from the one asset the model
 * names, then runs the five change steps, each of which does nothing when its modifier is absent.
 * One operation text from the model governs all five. Nothing here remembers which units were
 * changed, so every new contact applies the modifiers again.
 */
#include "JXPObjectAssetLogic.h"

#include "JXModelAssetObstacle.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectLogic.h"
#include "JXPBodyWrites.h"
#include "JXPObjectAssetUnit.h"
#include "JXPTriggerBody.h"

#include <string>

namespace {

constexpr int kLogicPlatformObjectType = 1;
constexpr int kLogicUnitKind = 2;
constexpr float kLogicMetresPerPoint = 0.05f;
constexpr float kLogicVelocityUnit = 32.0f;            // model velocity units per scene point per second
constexpr float kLogicAngularVelocityUnit = 0.03125f;  // model angular units to radians per second

// These texts are compared exactly with the model's operation, and the same text is handed on to
// the unit with its pending changes.
constexpr char kAdd[] = "kAdd";
constexpr char kMultiply[] = "kMultiply";
constexpr char kReplace[] = "kReplace";

// Whether the operation changes anything with the value: adding 0 and multiplying by 1 do not;
// another text never does.
bool applies(const std::string& operation, float value)
{
    if (operation == kAdd) {
        return value != 0.0f;
    }
    if (operation == kMultiply) {
        return value != 1.0f;
    }
    // Replacing counts as a change whatever the value, so a modifier of 0 does take effect.
    return operation == kReplace;
}

// The value changed by the operation; another text leaves it.
float apply(const std::string& operation, float value, float modifier)
{
    if (operation == kAdd) {
        return value + modifier;
    }
    if (operation == kMultiply) {
        return value * modifier;
    }
    if (operation == kReplace) {
        return modifier;
    }
    return value;
}

// The present axes of the modifier change the velocity (without the skip of applies).
fw::Vec2 changedVelocity(fw::Vec2 velocity, const JXModelObjectLogic& logic)
{
    // An axis without a modifier keeps its present velocity. An unknown operation returns both
    // axes as they were.
    const std::string& operation = logic.getAffectOperation();
    const fw::Vec2 modifier = logic.getLinearVelocityModifier();
    if (logic.hasLinearVelocityModifierX()) {
        velocity.x = apply(operation, velocity.x, modifier.x);
    }
    if (logic.hasLinearVelocityModifierY()) {
        velocity.y = apply(operation, velocity.y, modifier.y);
    }
    return velocity;
}

}  // namespace

JXPObjectAssetLogic::JXPObjectAssetLogic(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    destroyType = kDestroyNo;
    collisionType = kCharacterCollision;
    linearMovement = false;
    objectType = kLogicPlatformObjectType;
    sleepType = kNoSleep;
}

std::shared_ptr<JXModelObjectLogic> JXPObjectAssetLogic::logicModel() const
{
    return std::dynamic_pointer_cast<JXModelObjectLogic>(getModel());
}

void JXPObjectAssetLogic::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    // Needs the body, so it follows the base call that sets it up.
    makeTriggerBody(getBody());
}

void JXPObjectAssetLogic::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    const auto logic = logicModel();
    JXPObjectAssetUnit* unit = logic ? affectedUnit(other, *logic) : nullptr;
    if (!unit) {
        return;
    }
    changeLinearVelocity(*unit, *logic);
    changeAngularVelocity(*unit, *logic);
    changePosition(*unit, *logic);
    changeRotation(*unit, *logic);
    changeScale(*unit, *logic);
}

// Returns the unit only if each link holds: the kind bit, the unit class, a unit model, its
// obstacle asset and a matching asset id. A break anywhere gives null, and beginContact then
// changes nothing.
JXPObjectAssetUnit* JXPObjectAssetLogic::affectedUnit(JXPObjectAsset* other, const JXModelObjectLogic& logic) const
{
    if (!other || (other->getType() & kLogicUnitKind) == 0) {
        return nullptr;
    }
    auto* unit = dynamic_cast<JXPObjectAssetUnit*>(other);
    const auto placed = unit ? std::dynamic_pointer_cast<JXBaseModelObjectAssetUnit>(unit->getModel()) : nullptr;
    const std::shared_ptr<JXModelAssetObstacle> asset = placed ? placed->getObstacleAsset() : nullptr;
    return asset && asset->getId() == logic.getAffectedAssetId() ? unit : nullptr;
}

void JXPObjectAssetLogic::changeLinearVelocity(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic)
{
    if (!logic.hasLinearVelocityModifier()) {
        return;
    }
    // Units with linear movement keep their own velocity, which takes the modifier without
    // conversion; for the others the velocity lives in the Box2D body.
    if (unit.isLinearMovement()) {
        unit.setLinearVelocity(changedVelocity(unit.getLinearVelocity(), logic));
        return;
    }
    b2Body* body = unit.getBody();
    if (!body) {
        return;
    }
    // The body's velocity is converted to model units, changed there and converted back, so that
    // added and replacing values have the same meaning for both sorts of unit. The factors are
    // 0.625 and 1.6, whose product is 1. A body at 2 m/s becomes 1.25; adding 5 gives 6.25, which
    // is written back as 10 m/s.
    const float toModel = kLogicAngularVelocityUnit / kLogicMetresPerPoint;  // metres per second to 1/32 point
    const b2Vec2& current = body->GetLinearVelocity();
    const fw::Vec2 velocity = changedVelocity(fw::Vec2(current.x * toModel, current.y * toModel), logic);
    const float toBody = kLogicMetresPerPoint * kLogicVelocityUnit;
    setBodyLinearVelocity(body, b2Vec2(velocity.x * toBody, velocity.y * toBody));
}

void JXPObjectAssetLogic::changeAngularVelocity(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic)
{
    const std::string& operation = logic.getAffectOperation();
    const float modifier = logic.getAngularVelocityModifier();
    if (!logic.hasAngularVelocityModifier() || !applies(operation, modifier)) {
        return;
    }
    if (unit.isLinearMovement()) {
        unit.setAngularVelocity(apply(operation, unit.getAngularVelocity(), modifier));
        return;
    }
    b2Body* body = unit.getBody();
    if (!body) {
        return;
    }
    // Added and replacing values are model units; a factor has none.
    const float value = operation == kMultiply ? modifier : modifier * kLogicAngularVelocityUnit;
    // The operation works directly on radians per second: adding 32 model units adds 1 rad/s,
    // while a factor of 2 simply doubles the spin.
    setBodyAngularVelocity(body, apply(operation, body->GetAngularVelocity(), value));
}

void JXPObjectAssetLogic::changePosition(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic)
{
    const std::string& operation = logic.getAffectOperation();
    const fw::Vec2 modifier = logic.getPositionModifier();
    if (logic.hasPositionModifierX() && applies(operation, modifier.x)) {
        // The value and operation are left with the unit as a pending change, because Box2D
        // refuses to move a body while its world is stepping, which is when contacts are reported.
        // Each axis is decided on its own, so one can change while the other stays.
        unit.setPendingX(modifier.x, operation);
    }
    if (logic.hasPositionModifierY() && applies(operation, modifier.y)) {
        unit.setPendingY(modifier.y, operation);
    }
}

void JXPObjectAssetLogic::changeRotation(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic)
{
    const std::string& operation = logic.getAffectOperation();
    const float modifier = logic.getRotationModifier();
    if (logic.hasRotationModifier() && applies(operation, modifier)) {
        // Pending for the same reason as the position: turning a body also sets its transform.
        unit.setPendingRotation(modifier, operation);
    }
}

void JXPObjectAssetLogic::changeScale(JXPObjectAssetUnit& unit, const JXModelObjectLogic& logic)
{
    const std::string& operation = logic.getAffectOperation();
    const fw::Vec2 modifier = logic.getScaleModifier();
    if (logic.hasScaleModifierX() && applies(operation, modifier.x)) {
        // Scale is set at once and starts from the present value, so repeated contacts compound: a
        // factor of 1.5 applied twice to scale 1 gives 2.25.
        unit.setScaleX(apply(operation, unit.getScaleX(), modifier.x));
    }
    if (logic.hasScaleModifierY() && applies(operation, modifier.y)) {
        unit.setScaleY(apply(operation, unit.getScaleY(), modifier.y));
    }
}
