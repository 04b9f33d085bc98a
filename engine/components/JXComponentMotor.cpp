/*
 * Drives a Box2D body at a velocity kept in the component. The starting values come from the
 * model, and update writes them to the body each time. Depending on the model's "Event", a button
 * action or a collision with a chosen asset multiplies the kept velocity, which the next update
 * then applies. The button callback is registered in initWithModel, the collision callback in
 * setNode.
 */
#include "JXComponentMotor.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXInputControllerAccess.h"
#include "JXModelAsset.h"
#include "JXModelComponentMotor.h"
#include "JXModelObjectAsset.h"
#include "JXPBodyWrites.h"
#include "JXFieldObject.h"

#include <box2d/box2d.h>

namespace {

constexpr int kPressedAction = 11;
constexpr int kMotorUnitKind = 2;

}  // namespace

JXComponentMotor::JXComponentMotor() = default;

JXComponentMotor::~JXComponentMotor()
{
    debugLog("[JXComponentMotor] deallocate");
    // The callback captures this, so it has to be removed before the component is gone.
    if (controller) {
        controller->removeActionCallbacks(this);
        controller->release();
        controller = nullptr;
    }
}

void JXComponentMotor::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    velocity = modelAttributeValue<JXAttributePoint>(model, "Linear Velocity");
    angularVelocity = modelAttributeValue<JXAttributeFloat>(model, "Angular Velocity");
    // The controller check keeps a repeated init from registering the callback twice.
    if (modelAttributeValue<JXAttributeStringList>(model, "Event") == "kEventButton" && !controller) {
        controller = JXInputControllerAccess::getInstance();
        if (controller) {
            controller->retain();
            controller->addActionCallback(kPressedAction, this, [this](fw::Node*) { multiplyVelocity(); }, 0);
        }
    }
}

void JXComponentMotor::setNode(fw::Node* node)
{
    JXComponent::setNode(node);
    auto* owner = dynamic_cast<JXFieldObject*>(node);
    if (owner && modelAttributeValue<JXAttributeStringList>(getModel(), "Event") == "kEventCollision") {
        owner->addCollisionCallback(this, [this](JXFieldObject* self, JXFieldObject* other) { onCollision(self, other); });
    }
}

void JXComponentMotor::onCollision(JXFieldObject*, JXFieldObject* other)
{
    // The type is tested as a set of bits: 2, 3 and 6 pass, 4 does not.
    if (!other || !(other->getType() & kMotorUnitKind)) {
        return;
    }
    const auto placed = std::dynamic_pointer_cast<JXModelObjectAsset>(other->getModel());
    const std::shared_ptr<JXModelAsset> asset = placed ? placed->getAsset() : nullptr;
    const auto motor = modelCast<JXModelComponentMotor>(getModel());
    if (asset && motor && asset->getId() == motor->getAffectedAssetId()) {
        multiplyVelocity();
    }
}

// Changes add up over events: a speed of 2 with a multiplier of 1.5 becomes 3, then 4.5.
void JXComponentMotor::multiplyVelocity()
{
    const fw::Vec2 linear = modelAttributeValue<JXAttributePoint>(getModel(), "Linear Multiplier");
    velocity.x *= linear.x;
    velocity.y *= linear.y;
    angularVelocity *= modelAttributeValue<JXAttributeFloat>(getModel(), "Angular Multiplier");
}

void JXComponentMotor::update(float)
{
    auto* owner = dynamic_cast<JXFieldObject*>(getNode());
    b2Body* body = owner ? owner->getBody() : nullptr;
    if (!body || body->GetType() == b2_staticBody) {
        return;
    }
    // A zero component leaves that axis to the body: a kept (3, 0) with a current (1, -4) writes
    // (3, -4).
    const b2Vec2& current = body->GetLinearVelocity();
    setBodyLinearVelocity(body, b2Vec2(velocity.x != 0.0f ? velocity.x : current.x,
                                       velocity.y != 0.0f ? velocity.y : current.y));
    // Written even when zero, unlike the linear part, so a motor without angular velocity holds
    // the body's spin at zero.
    setBodyAngularVelocity(body, angularVelocity);
}
