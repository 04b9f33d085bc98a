/*
 * Turns a physics angle into the frame of a stopped animation. setNode builds the node, the first
 * update with time in it activates the mapper, and later updates pick the frame from the body's
 * angle. Activation and the owner's state animations change together in setActive, while the
 * owner's death takes a path of its own.
 */
#include "JXComponentRotationMapper.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeTable.h"
#include "JXModelAnimation.h"
#include "JXModelComponentRotationMapper.h"
#include "JXAnimationNode.h"
#include "JXFieldObject.h"
#include "JXMath.h"

#include <box2d/box2d.h>

#include <cmath>

JXComponentRotationMapper::JXComponentRotationMapper() = default;

JXComponentRotationMapper::~JXComponentRotationMapper()
{
    if (node) {
        node->release();
        node = nullptr;
    }
}

JXFieldObject* JXComponentRotationMapper::getOwner() const { return dynamic_cast<JXFieldObject*>(getNode()); }

void JXComponentRotationMapper::setNode(fw::Node* owner)
{
    JXComponent::setNode(owner);
    const auto mapper = modelCast<JXModelComponentRotationMapper>(getModel());
    const std::shared_ptr<JXModelAnimation> animation = mapper ? attributeValue(mapper->getAnimation()) : nullptr;
    // An existing node is kept, so a repeated call neither builds a second one nor loses the
    // first.
    if (!owner || node || !animation) {
        return;
    }
    node = JXAnimationNode::create(animation, owner, true);
    if (!node) {
        return;
    }
    node->setLocalZOrder(owner->getLocalZOrder());
    // Balanced by the release in the destructor.
    node->retain();
    node->setVisible(false);
    // Only the update chooses the frame.
    node->stop();
}

void JXComponentRotationMapper::setActive(bool active)
{
    JXComponent::setActive(active);
    JXFieldObject* owner = getOwner();
    if (!owner) {
        return;
    }
    if (active) {
        owner->addStateAnimation(kStateKey, node, nullptr);
    } else {
        owner->removeStateAnimation(kStateKey, node, nullptr);
        if (node) {
            node->setVisible(false);
        }
    }
}

int JXComponentRotationMapper::frameForAngle(double degrees, int frames)
{
    // Box2D angles are not limited to one turn, hence the remainder: with 24 frames, 90 degrees
    // gives 6, and 450 gives 30 % 24 = 6 too.
    const double f = std::fabs(degrees) / 360.0 * frames;
    // An angle too large for an int lands on frame 0 rather than on an undefined conversion.
    const int k = std::isfinite(f) && f < 2147483647.0 ? static_cast<int>(f) % frames : 0;
    // With 24 frames, -90 degrees gives 24 - 6 = 18, the frame of 270 degrees; -360 gives 24
    // itself, not 0.
    return degrees < 0.0 ? frames - k : k;
}

void JXComponentRotationMapper::update(float dt)
{
    if (firstUpdate && dt > 0.0f) {
        // Cleared before activation and never set again, so a mapper switched off below is not
        // switched on here a second time.
        firstUpdate = false;
        setActive(true);
    }
    if (!isActive()) {
        return;
    }
    JXFieldObject* owner = getOwner();
    if (owner && owner->isSpawnedByCharacter()) {
        setActive(false);
        return;
    }
    const b2Body* body = owner ? owner->getBody() : nullptr;
    const double degrees = body ? static_cast<double>(body->GetAngle()) * kRadiansToDegrees : 0.0;
    const int frames = node ? node->getDurationFrames() : 0;
    if (node && frames > 0) {
        node->setFrame(frameForAngle(degrees, frames));
    }
}

void JXComponentRotationMapper::onOwnerActivate()
{
    if (fw::Node* owner = getNode()) {
        owner->setRotation(0.0f);
    }
}

void JXComponentRotationMapper::onOwnerStateChange()
{
    JXFieldObject* owner = getOwner();
    if (!owner || owner->getState() != JXPObject::kStateDead) {
        return;
    }
    // The base version is called on purpose: this class's setActive would take the node out of the
    // state animations even when it has no frames.
    JXComponent::setActive(false);
    if (node && node->getFrameCount() > 0) {
        owner->removeStateAnimation(kStateKey, node, nullptr);
        node->setVisible(false);
    }
}
