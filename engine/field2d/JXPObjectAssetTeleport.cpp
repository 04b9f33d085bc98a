/*
 * Catches one object at a time and has the field copy it to other teleports of the group. A
 * contact starts the tracking and leaves state 1 pending; setState then queues the transfers once,
 * while update keeps the teleport in state 1 as long as the object is tracked. Tracking ends with
 * the object's removal, with its deletion after a transfer, or with the teleport's own removal.
 * The callback holds a bare pointer to this teleport, so it must come off when the teleport goes
 * first.
 */
#include "JXPObjectAssetTeleport.h"

#include "JXModelObjectTeleport.h"
#include "JXPScreenScene.h"
#include "JXPTriggerBody.h"
#include "JXScreenNavigatorAccess.h"

namespace {
constexpr int kTeleportStateIdle = 0;
constexpr int kTeleportStateActive = 1;
constexpr int kTeleportCharacterKind = 1;
constexpr int kSpawnedCopyKind = 16;
}  // namespace

JXPObjectAssetTeleport::JXPObjectAssetTeleport(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kCharacterCollision;
}

JXPObjectAssetTeleport::~JXPObjectAssetTeleport()
{
    if (trackedObject) {
        trackedObject->removeEventCallback(this);
        trackedObject = nullptr;
    }
}

std::shared_ptr<JXModelObjectTeleport> JXPObjectAssetTeleport::teleportModel() const
{
    return std::dynamic_pointer_cast<JXModelObjectTeleport>(getModel());
}

float JXPObjectAssetTeleport::getGroupId() const
{
    const auto teleport = teleportModel();
    return teleport ? teleport->getGroupId() : 0.0f;
}

void JXPObjectAssetTeleport::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    makeTriggerBody(getBody());
}

void JXPObjectAssetTeleport::update(float dt)
{
    JXPObjectAsset::update(dt);
    if (trackedObject) {
        // Entering state 1 again gives the transfer another chance when no field was running at
        // the catch; once trackedObjectSent is set, the repeat queues nothing.
        setState(kTeleportStateActive);
    }
}

void JXPObjectAssetTeleport::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    const auto teleport = teleportModel();
    if (!isEnabled() || (teleport && teleport->isExitOnly()) || getState() == kTeleportStateActive ||
        getState() == kStateDead) {
        return;
    }
    if (!other || (other->getType() & kTeleportCharacterKind) == 0 || (other->getType() & kSpawnedCopyKind) != 0 ||
        other->getState() == kStateDead || other->getState() == kStateRemove) {
        return;
    }
    // A second contact that arrives before the pending state is applied replaces the first object,
    // because track lets the old one go.
    track(other);
    setPendingState(kTeleportStateActive);
}

void JXPObjectAssetTeleport::setState(int state)
{
    JXPObjectAsset::setState(state);
    if (getState() == kStateRemove) {
        untrack();
        return;
    }
    JXPScreenScene* field = JXScreenNavigatorAccess::currentGameField();
    if (state != kTeleportStateActive || !field || !trackedObject || trackedObjectSent) {
        return;
    }
    // Set before the search, so an attempt that finds no receiver is not repeated: the object
    // stays tracked until it is removed.
    trackedObjectSent = true;
    if (!sendToGroup(*field)) {
        return;
    }
    const auto teleport = teleportModel();
    if (teleport && teleport->isDeleteInputObject()) {
        deleteTrackedObject();
    }
    // Checked after the deletion step, which ends in the idle state, so that removal is the last
    // state set.
    if (teleport && teleport->isSingleUse()) {
        setState(kStateRemove);
    }
}

bool JXPObjectAssetTeleport::sendToGroup(JXPScreenScene& field)
{
    const auto teleport = teleportModel();
    const float radius = teleport ? teleport->getSearchRadius() : 0.0f;
    bool queued = false;
    // A radius that is not a number reaches nothing: every comparison with it fails.
    for (JXPObjectAssetTeleport* receiver : field.findTeleports(getGroupId())) {
        // With a radius of 100, a receiver at distance 99 gets a copy and one at exactly 100 does
        // not.
        if (receiver == this || !(receiver->getPosition().distance(getPosition()) < radius)) {
            continue;
        }
        field.queueTransfer(trackedObject, receiver, fw::Vec2(0.0f, 0.0f), 0.0f);
        receiver->setEnabled(false);
        queued = true;
    }
    return queued;
}

void JXPObjectAssetTeleport::deleteTrackedObject()
{
    JXPObjectAsset* sent = trackedObject;
    // The callback comes off first, so the removal below does not run trackedObjectRemoved; the
    // local pointer is needed because untrack clears the member.
    untrack();
    sent->setState(kStateRemove);
    setEnabled(true);
    setState(kTeleportStateIdle);
}

void JXPObjectAssetTeleport::track(JXPObjectAsset* object)
{
    untrack();
    trackedObject = object;
    trackedObjectSent = false;
    object->addEventCallback(kRemovalEvent, this,
                             [this](JXPObjectAsset* self, JXPObjectAsset* other) {
                                 (void)self;
                                 (void)other;
                                 trackedObjectRemoved();
                             });
}

void JXPObjectAssetTeleport::untrack()
{
    if (trackedObject) {
        trackedObject->removeEventCallback(this);
        trackedObject = nullptr;
    }
}

void JXPObjectAssetTeleport::trackedObjectRemoved()
{
    trackedObject = nullptr;
    setEnabled(true);
    setState(kTeleportStateIdle);
}
