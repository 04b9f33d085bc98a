/*
 * Draws a jump as an offset on the owner's nodes while its body stays put. The input callbacks
 * only set flags; update turns a request into tryJump, which puts the jump animation on the owner
 * and disables it, then moveInTheAir shifts the nodes in each update until land undoes the
 * take-off. Death or removal in mid-air ends the jump through onOwnerStateChange instead. The
 * jumps counter links these paths: it limits repeated jumps and tells how many state-animation
 * entries must be taken off again.
 */
#include "JXComponentIsoJump.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXCharacterGroundAccess.h"
#include "JXModelAnimation.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXAnimationNode.h"
#include "JXPBodyWrites.h"
#include "JXFieldObject.h"
#include "JXSound.h"
#include "JXTruncate.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kIsoJumpSoundKind = 1;
// Converts the drawn height to physics units: 20 points make 1 metre.
constexpr float kMetresPerPoint = 0.05f;

// Null when the model names no sound, so every use checks first. The caller owns the result.
JXSound* makeSound(const std::shared_ptr<JXModel>& model, const char* name)
{
    const std::shared_ptr<JXModelSound> sound = modelAttributeValue<JXAttributeSound>(model, name);
    return sound ? new JXSound(sound, kIsoJumpSoundKind) : nullptr;
}

}  // namespace

JXComponentIsoJump::JXComponentIsoJump() = default;

JXComponentIsoJump::~JXComponentIsoJump()
{
    // Comes first because the callbacks capture this and must not fire into a half-destroyed
    // component.
    control.disconnect();
    for (JXAnimationNode** node : {&groundNode, &jumpNode}) {
        if (*node) {
            (*node)->release();
            *node = nullptr;
        }
    }
    delete jumpSound;
    jumpSound = nullptr;
    delete doubleJumpSound;
    doubleJumpSound = nullptr;
}

JXFieldObject* JXComponentIsoJump::getOwner() const { return dynamic_cast<JXFieldObject*>(getNode()); }

bool JXComponentIsoJump::jumpNodeHasFrames() const { return jumpNode && jumpNode->getFrameCount() > 0; }

std::shared_ptr<JXModelPolygon> JXComponentIsoJump::collisionShape() const
{
    return modelAttributeValue<JXAttributeShape>(getModel(), "Collision Shape");
}

void JXComponentIsoJump::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    control.connect(
        modelAttributeValue<JXAttributeStringList>(model, "Event"), this,
        [this](fw::Node* node) { onControlPressed(node); }, [this](fw::Node* node) { onControlReleased(node); });
    // A repeated init keeps the sounds already made, so none is leaked.
    if (!jumpSound) {
        jumpSound = makeSound(model, "Jump Sound");
    }
    if (!doubleJumpSound) {
        doubleJumpSound = makeSound(model, "Double Jump Sound");
    }
}

void JXComponentIsoJump::setNode(fw::Node* node)
{
    JXComponent::setNode(node);
    JXFieldObject* owner = getOwner();
    if (!owner) {
        return;
    }
    // The null checks on both nodes keep a second setNode call from building and retaining them
    // twice.
    if (const auto ground = modelAttributeValue<JXAttributeAnimation>(getModel(), "Ground"); ground && !groundNode) {
        groundNode = JXAnimationNode::create(ground, owner, true);
        if (groundNode) {
            groundNode->setLocalZOrder(owner->getLocalZOrder());
            owner->addChild(groundNode);
            groundNode->retain();
            groundNode->setVisible(false);
        }
    }
    if (const auto animation = modelAttributeValue<JXAttributeAnimation>(getModel(), "Animation");
        animation && !jumpNode) {
        jumpNode = JXAnimationNode::create(animation, owner, true);
        if (jumpNode) {
            jumpNode->setLocalZOrder(owner->getLocalZOrder() + kJumpNodeZOffset);
            // The node is not a child of the owner here; this reference keeps it alive between
            // jumps, when no state-animation entry uses it.
            jumpNode->retain();
            jumpNode->setVisible(false);
            if (modelAttributeValue<JXAttributeBool>(getModel(), "Syncronize Animation")) {
                // Only the update chooses the frame.
                jumpNode->stop();
            }
        }
    }
}

void JXComponentIsoJump::onControlPressed(fw::Node* node)
{
    if (!control.matches(node)) {
        return;
    }
    // Tracked whatever "Activate On Release" says, because "Continuous Jump" reads it at landing.
    held = true;
    if (!modelAttributeValue<JXAttributeBool>(getModel(), "Activate On Release")) {
        jumpRequest = true;
    }
}

void JXComponentIsoJump::onControlReleased(fw::Node* node)
{
    if (!control.matches(node)) {
        return;
    }
    held = false;
    if (modelAttributeValue<JXAttributeBool>(getModel(), "Activate On Release")) {
        jumpRequest = true;
    }
}

void JXComponentIsoJump::tryJump()
{
    JXFieldObject* owner = getOwner();
    // The count is compared as a float before the increment: with "Jump Count" 2, jumps 0 and 1
    // pass and 2 is refused; with 0 no jump ever starts.
    if (!owner || !jumpNodeHasFrames() ||
        static_cast<float>(jumps) >= modelAttributeValue<JXAttributeFloat>(getModel(), "Jump Count") ||
        owner->getState() == JXPObject::kStateDead || owner->getState() == JXPObject::kStateRemove) {
        return;
    }
    JXSound* sound = doubleJumpSound;
    // Only a take-off from the ground resets the height; a jump in the air goes on from where the
    // node is.
    if (!jumping) {
        jumpNode->setPosition(0.0f, 0.0f);
        sound = jumpSound;
    }
    if (sound) {
        sound->play(false, false);
    }
    // Replaces the velocity rather than adding to it, so a second jump cancels the fall. airTime
    // is left running, so "Jump Duration" limits the whole time in the air, not each jump.
    velocity = modelAttributeValue<JXAttributePoint>(getModel(), "Jump Velocity");
    ++jumps;
    jumping = true;
    boost = true;
    jumpTime = 0.0f;
    jumpNode->play();
    // Adds one entry per jump, also in the air; removeJumpEntries relies on that.
    owner->addStateAnimation(kStateKey, jumpNode, collisionShape());
    if (groundNode) {
        // Read again at each take-off, since the owner's order may have changed since setNode.
        groundNode->setLocalZOrder(owner->getLocalZOrder());
        groundNode->play();
        groundNode->setVisible(true);
    }
    owner->setEnabled(false);
}

void JXComponentIsoJump::update(float dt)
{
    if (jumpRequest) {
        // Cleared even if tryJump refuses, so a press beyond the jump limit is dropped and not
        // saved for the landing.
        jumpRequest = false;
        tryJump();
    }
    JXComponent::setActive(jumping);
    JXFieldObject* owner = getOwner();
    if (!owner) {
        return;
    }
    if (jumping) {
        moveInTheAir(*owner, dt);
        return;
    }
    if (jumpNode) {
        jumpNode->setVisible(false);
    }
    if (held && modelAttributeValue<JXAttributeBool>(getModel(), "Continuous Jump")) {
        tryJump();
    }
}

bool JXComponentIsoJump::moveInTheAir(JXFieldObject& owner, float dt)
{
    JXAnimationNode* current = owner.getCurrentStateNode();
    if (!current) {
        land();
        return false;
    }
    // Scales real time to jump time: "Jump Speed" 10 and dt 0.1 give a step of 1, so a velocity of
    // 5 lifts the nodes 5 points. With gravity 1 the next such update lifts them 4.
    const float step = modelAttributeValue<JXAttributeFloat>(getModel(), "Jump Speed") * dt;
    airTime += dt;
    jumpTime += dt;
    std::vector<fw::Node*> nodes{current};
    nodes.insert(nodes.end(), owner.getAnimationObjects().begin(), owner.getAnimationObjects().end());
    for (fw::Node* node : nodes) {
        node->setPosition(node->getPositionX() + velocity.x * step, node->getPositionY() + velocity.y * step);
    }
    // Tested after the move, so a take-off from height 0 must gain height in its first step; an
    // upward velocity of 0 or less lands at once.
    if (airTime > modelAttributeValue<JXAttributeFloat>(getModel(), "Jump Duration") ||
        current->getPositionY() <= 0.0f) {
        for (fw::Node* node : nodes) {
            node->setPosition(0.0f, 0.0f);
        }
        land();
        return false;
    }
    if (!boost) {
        velocity -= modelAttributeValue<JXAttributePoint>(getModel(), "Jump Gravity") * step;
    }
    if (jumpTime > modelAttributeValue<JXAttributeFloat>(getModel(), "Jump Timeout")) {
        boost = false;
    }
    if (jumpNode && current == jumpNode && modelAttributeValue<JXAttributeBool>(getModel(), "Syncronize Animation")) {
        synchroniseFrame(owner);
    }
    return true;
}

void JXComponentIsoJump::synchroniseFrame(const JXFieldObject&)
{
    const float takeOff = modelAttributeValue<JXAttributePoint>(getModel(), "Jump Velocity").y;
    float lo = -takeOff;
    float hi = takeOff;
    // A negative take-off speed would turn the clamp range round.
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const float v = velocity.y < lo ? lo : std::min(velocity.y, hi);
    // Maps the velocity linearly to a frame. With take-off speed 10 and 20 frames, 10 gives 0, 5
    // gives 5, 0 gives 10 and -10 gives 20.
    const double position = (1.0 - (takeOff + v) / (2.0 * takeOff)) * jumpNode->getDurationFrames();
    // A take-off speed of 0 (or one that is not a number) gives no frame to show.
    if (!std::isfinite(position)) {
        return;
    }
    jumpNode->setFrame(truncateTo<int>(position));
}

void JXComponentIsoJump::removeJumpEntries(JXFieldObject& owner)
{
    const std::shared_ptr<JXModelPolygon> shape = collisionShape();
    for (int i = 0; i < jumps; ++i) {
        owner.removeStateAnimation(kStateKey, jumpNode, shape);
    }
}

void JXComponentIsoJump::land()
{
    JXFieldObject* owner = getOwner();
    if (!owner || !jumpNodeHasFrames()) {
        return;
    }
    airTime = 0.0f;
    // Cleared before the owner's state is touched, so that onOwnerStateChange does nothing for a
    // change made here.
    jumping = false;
    boost = false;
    removeJumpEntries(*owner);
    // Only after removeJumpEntries, which loops over this count.
    jumps = 0;
    jumpNode->setVisible(false);
    jumpNode->stop();
    owner->setEnabled(true);
    if (auto* character = dynamic_cast<JXCharacterGroundAccess*>(owner)) {
        // False first makes the following true a change, whatever the value was before.
        character->setGrounded(false);
        character->setGrounded(true);
    } else {
        owner->setState(0);
    }
    if (groundNode) {
        groundNode->setVisible(false);
        groundNode->stop();
    }
    if (doubleJumpSound) {
        doubleJumpSound->stop();
    }
    if (jumpSound) {
        jumpSound->stop();
    }
}

void JXComponentIsoJump::onOwnerStateChange()
{
    JXFieldObject* owner = getOwner();
    if (!owner || !jumping ||
        (owner->getState() != JXPObject::kStateDead && owner->getState() != JXPObject::kStateRemove)) {
        return;
    }
    jumping = false;
    // Read before the node is put back to 0 below. A height of 40 points moves the body up 2
    // metres and the owner 40 points, so the object stays where it was drawn.
    const float height = jumpNode ? jumpNode->getPositionY() : 0.0f;
    if (b2Body* body = owner->getBody()) {
        setBodyTransform(body, body->GetPosition() + b2Vec2(0.0f, height * kMetresPerPoint), body->GetAngle());
    }
    owner->setPositionY(owner->getPositionY() + height);
    removeJumpEntries(*owner);
    if (jumpNode) {
        jumpNode->setPosition(0.0f, 0.0f);
        jumpNode->setVisible(false);
    }
    if (groundNode) {
        groundNode->setVisible(false);
    }
}
