/*
 * Moves an owner's body by way of requests: input, collisions and setNode only set flags, and
 * update turns those into state changes at a fixed point of the frame. A start runs through
 * setMoving into startMoving, which shows the state animation and has computeVelocity fix the
 * velocity; writeVelocity then repeats it while the component is active. What startMoving adds to
 * the owner, stopMoving or onOwnerStateChange has to take away again with matching arguments.
 * Moves of the same owner reach each other through its component list.
 */
#include "JXComponentMove.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXComponentIsoJump.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelComponentMove.h"
#include "JXModelObjectAsset.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXAnimationNode.h"
#include "JXPBodyWrites.h"
#include "JXFieldObject.h"
#include "JXPSwitchStateTable.h"
#include "JXSound.h"

#include <box2d/box2d.h>

namespace {

constexpr int kMoveSoundKind = 1;
// The two kinds are bits tested against getType() with &, so their values must not overlap;
// onCollision joins them into the mask 3.
constexpr int kMoveCharacterKind = 1;
constexpr int kMoveUnitKind = 2;
// "Affected asset" codes of a collision start.
constexpr int kAnyObject = -1;
constexpr int kAnyCharacter = -2;
constexpr int kAnyUnit = -3;

std::shared_ptr<JXModelComponentMove> moveModel(const std::shared_ptr<JXModel>& model)
{
    return modelCast<JXModelComponentMove>(model);
}

// The asset id of the other object's placed asset model; none without one.
bool assetIdOf(const JXFieldObject& object, std::int32_t* id)
{
    const auto placed = std::dynamic_pointer_cast<JXModelObjectAsset>(object.getModel());
    const std::shared_ptr<JXModelAsset> asset = placed ? placed->getAsset() : nullptr;
    // On false the output id is left untouched, so a caller has to test the result before reading
    // it.
    if (!asset) {
        return false;
    }
    *id = asset->getId();
    return true;
}

}  // namespace

JXComponentMove::JXComponentMove() = default;

JXComponentMove::~JXComponentMove()
{
    // The registered lambdas capture this, so they are disconnected before the members they lead
    // to are torn down.
    control.disconnect();
    if (animationNode) {
        animationNode->release();
        animationNode = nullptr;
    }
    delete sound;
    sound = nullptr;
}

// Null when there is no node or the node is of another class; callers test for that before using
// the owner.
JXFieldObject* JXComponentMove::getOwner() const { return dynamic_cast<JXFieldObject*>(getNode()); }

void JXComponentMove::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    control.connect(
        modelAttributeValue<JXAttributeStringList>(model, "Event"), this,
        [this](fw::Node* node) { onControlPressed(node); }, [this](fw::Node* node) { onControlReleased(node); });
    const std::string operation = modelAttributeValue<JXAttributeStringList>(model, "Mathematical Operation");
    // The text is read once, here; a later change of the attribute does not reach mode.
    mode = operation == "kAdd" ? kAdd : operation == "kMultiply" ? kMultiply : kReplace;
    // The test for an existing sound keeps a second initialisation from replacing, and so leaking,
    // the owned object.
    if (const std::shared_ptr<JXModelSound> soundModel = modelAttributeValue<JXAttributeSound>(model, "Sound");
        soundModel && !sound) {
        sound = new JXSound(soundModel, kMoveSoundKind);
    }
}

void JXComponentMove::setNode(fw::Node* node)
{
    JXComponent::setNode(node);
    JXFieldObject* owner = getOwner();
    if (!owner) {
        return;
    }
    const auto animation = modelAttributeValue<JXAttributeAnimation>(getModel(), "Animation");
    // The node needs the owner, so it is made here and not in initWithModel. A later setNode keeps
    // the first node, and the retain is matched by the release in the destructor.
    if (animation && !animation->getObjects().empty() && !animationNode) {
        animationNode = JXAnimationNode::create(animation, owner, true);
        if (animationNode) {
            animationNode->setLocalZOrder(owner->getLocalZOrder());
            animationNode->retain();
            animationNode->setVisible(false);
        }
    }
    const std::string event = modelAttributeValue<JXAttributeStringList>(getModel(), "Event");
    if (event == "kEventCollision") {
        owner->addCollisionCallback(this, [this](JXFieldObject* self, JXFieldObject* other) { onCollision(self, other); });
    } else if (event == "kEventStart") {
        // Only a request: the move begins in update. The stop-others flag stays unset, so other
        // moves of the owner keep running beside this one.
        startRequest = true;
    }
}

// Chooses which node and shape are given to the owner's state animation. The answer must be the
// same at start and stop, or the removal would not match what was added.
bool JXComponentMove::animationHasFrames() const { return animationNode && animationNode->getFrameCount() > 0; }

std::shared_ptr<JXModelPolygon> JXComponentMove::collisionShape() const
{
    return modelAttributeValue<JXAttributeShape>(getModel(), "Collision Shape");
}

std::shared_ptr<JXModelPolygon> JXComponentMove::ownerShape() const
{
    JXFieldObject* owner = getOwner();
    return owner && owner->getModel() ? owner->getModel()->getCollisionShape() : nullptr;
}

// ---- requests -----------------------------------------------------------------------------------

void JXComponentMove::requestStartStoppingOthers()
{
    // Both flags go together: update first stops the owner's moves, then starts this one. If an
    // iso-jump holds the start back, the other moves have already been stopped.
    startRequest = true;
    stopOthersRequest = true;
}

// A press while already moving is ignored, so holding or repeating the control neither restarts
// the timeout nor recomputes the velocity.
void JXComponentMove::onControlPressed(fw::Node* node)
{
    if (!control.matches(node)) {
        return;
    }
    if (!modelAttributeValue<JXAttributeBool>(getModel(), "Activate On Release") && !isMoving()) {
        requestStartStoppingOthers();
    }
}

// With "Activate On Release" the release is the trigger and sets only the start flag, leaving
// other moves alone. Otherwise the release ends what the press began.
void JXComponentMove::onControlReleased(fw::Node* node)
{
    if (!control.matches(node)) {
        return;
    }
    if (modelAttributeValue<JXAttributeBool>(getModel(), "Activate On Release")) {
        if (!isMoving()) {
            startRequest = true;
        }
    } else if (isMoving()) {
        stopRequest = true;
    } else {
        // A start pressed in the same frame is cancelled.
        startRequest = false;
        // A start still held back by an iso-jump is dropped the same way, since its flag stays set
        // until the jump is over.
        stopOthersRequest = false;
    }
}

void JXComponentMove::onCollision(JXFieldObject* object, JXFieldObject* other)
{
    if (isMoving() || !object || !other) {
        return;
    }
    constexpr int kPlayingSides = kMoveCharacterKind | kMoveUnitKind;
    // Both objects need at least one of the two bits; contact with anything else never starts a
    // move.
    if (!(object->getType() & kPlayingSides) || !(other->getType() & kPlayingSides)) {
        return;
    }
    const auto model = moveModel(getModel());
    const std::int32_t code = model ? model->getAffectedAssetId() : 0;
    bool starts = false;
    switch (code) {
    case kAnyObject:
        starts = true;
        break;
    case kAnyCharacter:
        starts = (other->getType() & kMoveCharacterKind) != 0;
        break;
    case kAnyUnit:
        starts = (other->getType() & kMoveUnitKind) != 0;
        break;
    // Any other code is taken as an asset id: 12 starts the move only if the other object was
    // placed from asset 12. An object without a placed asset does not match.
    default: {
        std::int32_t id = 0;
        starts = assetIdOf(*other, &id) && id == code;
        break;
    }
    }
    if (starts) {
        requestStartStoppingOthers();
    }
}

// ---- update -------------------------------------------------------------------------------------

bool JXComponentMove::ownerInTheAir() const
{
    const JXFieldObject* owner = getOwner();
    if (!owner) {
        return false;
    }
    for (JXComponent* component : owner->getComponents()) {
        // One active iso-jump is enough. Without an owner the answer is false, so a start is not
        // held back.
        if (dynamic_cast<JXComponentIsoJump*>(component) && component->isActive()) {
            return true;
        }
    }
    return false;
}

void JXComponentMove::stopEveryMove(float dt)
{
    const JXFieldObject* owner = getOwner();
    if (!owner) {
        setActive(false);
        return;
    }
    for (JXComponent* component : owner->getComponents()) {
        auto* move = dynamic_cast<JXComponentMove*>(component);
        if (!move) {
            continue;
        }
        // The others get their update first, which handles their pending requests and writes their
        // velocity a last time if they are moving. This component is skipped because its own
        // update is the caller.
        if (move != this) {
            move->update(dt);
        }
        move->setActive(false);
    }
}

void JXComponentMove::update(float dt)
{
    if (stopOthersRequest) {
        // Cleared before the call, because stopEveryMove updates the other moves: one with the
        // same request pending would come back into this update, and the two would call each other
        // without end.
        stopOthersRequest = false;
        stopEveryMove(dt);
    }
    if (startRequest) {
        if (ownerInTheAir()) {
            // startRequest stays set, so the start is tried again in the next update; the stop
            // request and the velocity write below wait too.
            return;
        }
        startRequest = false;
        setActive(true);
    }
    // Handled after the start, so when both are pending the stop wins and no velocity is written
    // in this update.
    if (stopRequest) {
        stopRequest = false;
        setActive(false);
    }
    if (isMoving()) {
        writeVelocity(dt);
    }
}

void JXComponentMove::writeVelocity(float dt)
{
    JXFieldObject* owner = getOwner();
    b2Body* body = owner ? owner->getBody() : nullptr;
    const auto model = moveModel(getModel());
    // An owner that is not triggered or is asleep gets no velocity, yet the timeout below keeps
    // counting.
    if (body && model && owner->isTriggered() && !owner->isAsleep()) {
        const b2Vec2& current = body->GetLinearVelocity();
        setBodyLinearVelocity(body, b2Vec2(model->hasLinearVelocityX() ? velocity.x : current.x,
                                           model->hasLinearVelocityY() ? velocity.y : current.y));
        if (model->hasAngularVelocity()) {
            setBodyAngularVelocity(body, angularVelocity);
        }
    }
    // A "Timeout" of 0 or less never enters here, so the move has no time limit. With 0.05 and a
    // dt of 0.02 the rest goes 0.03, 0.01, -0.01: the third update sets the request and the fourth
    // stops.
    if (remainingTime > 0.0f) {
        remainingTime -= dt;
        if (remainingTime <= 0.0f) {
            stopRequest = true;
        }
    }
}

// ---- moving -------------------------------------------------------------------------------------

void JXComponentMove::setActive(bool active) { setMoving(active, false); }

void JXComponentMove::setMoving(bool moving, bool keepCurrentVelocity)
{
    JXFieldObject* owner = getOwner();
    // Returning on an unchanged state keeps the start and stop work paired: a repeated start would
    // add the state animation twice.
    if (moving == isMoving()) {
        return;
    }
    if (owner && (owner->getState() == JXPObject::kStateDead || owner->getState() == JXPObject::kStateRemove)) {
        return;
    }
    // The base version only: this class's setActive leads back to setMoving, which would recurse
    // because the state has not changed yet.
    JXComponent::setActive(moving);
    if (!owner) {
        return;
    }
    if (moving) {
        startMoving(*owner, keepCurrentVelocity);
    } else {
        stopMoving(*owner);
    }
}

void JXComponentMove::startMoving(JXFieldObject& owner, bool keepCurrentVelocity)
{
    if (modelAttributeValue<JXAttributeBool>(getModel(), "Forced Switch Button")) {
        // Flips each entry of the switch table, so buttons that were on go off and the reverse;
        // this happens at every start, not at a stop.
        for (auto& [button, on] : JXPSwitchStateTable::get()) {
            on = !on;
        }
    }
    if (sound) {
        sound->play(false, false);
    }
    owner.setEnabled(false);
    remainingTime = modelAttributeValue<JXAttributeFloat>(getModel(), "Timeout");
    if (animationHasFrames()) {
        animationNode->play();
        owner.addStateAnimation(kStateKey, animationNode, collisionShape());
    } else {
        // Without frames the state is still added under the same key, with no node and the owner's
        // own shape as outline.
        owner.addStateAnimation(kStateKey, nullptr, ownerShape());
    }
    computeVelocity(keepCurrentVelocity);
}

void JXComponentMove::stopMoving(JXFieldObject& owner)
{
    // Mirrors the choice made in startMoving, then lets the owner's own motion resume.
    if (animationHasFrames()) {
        owner.removeStateAnimation(kStateKey, animationNode, collisionShape());
        animationNode->setVisible(false);
        animationNode->stop();
    } else {
        owner.removeStateAnimation(kStateKey, nullptr, ownerShape());
    }
    owner.setEnabled(true);
}

void JXComponentMove::computeVelocity(bool keepCurrentVelocity)
{
    const auto model = moveModel(getModel());
    JXFieldObject* owner = getOwner();
    const b2Body* body = owner ? owner->getBody() : nullptr;
    if (!model) {
        return;
    }
    const fw::Vec2 linear = model->getLinearVelocity();
    const float angular = model->getAngularVelocity();
    if (!body) {
        // With no body there is no present velocity: keeping it gives zero, and multiplying leaves
        // the stored values as they were.
        if (keepCurrentVelocity) {
            velocity = fw::Vec2(0.0f, 0.0f);
            angularVelocity = 0.0f;
        } else if (mode != kMultiply) {
            // Without a body there is nothing to add to: adding gives the model's value too.
            if (model->hasLinearVelocityX()) velocity.x = linear.x;
            if (model->hasLinearVelocityY()) velocity.y = linear.y;
            if (model->hasAngularVelocity()) angularVelocity = angular;
        }
        return;
    }
    // Starting from the body's values means an axis the model does not give, or a start that keeps
    // the velocity, stores what the body had.
    velocity = fw::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
    angularVelocity = body->GetAngularVelocity();
    if (keepCurrentVelocity) {
        return;
    }
    // For a body at 2 and a given value of 3, adding stores 5, multiplying 6 and replacing 3.
    const auto apply = [this](float& value, float given) {
        if (mode == kAdd) {
            value += given;
        } else if (mode == kMultiply) {
            value *= given;
        } else {
            value = given;
        }
    };
    if (model->hasLinearVelocityX()) apply(velocity.x, linear.x);
    if (model->hasLinearVelocityY()) apply(velocity.y, linear.y);
    if (model->hasAngularVelocity()) apply(angularVelocity, angular);
}

void JXComponentMove::onOwnerStateChange()
{
    JXFieldObject* owner = getOwner();
    if (!owner || owner->getState() != JXPObject::kStateDead || !isMoving()) {
        return;
    }
    // setMoving refuses a dead owner, so the flag is cleared through the base class and the owner
    // is restored here by hand.
    JXComponent::setActive(false);
    if (animationHasFrames()) {
        owner->removeStateAnimation(kStateKey, animationNode, collisionShape());
        animationNode->setVisible(false);
    } else {
        owner->removeStateAnimation(kStateKey, nullptr, ownerShape());
    }
    owner->setEnabled(true);
}
