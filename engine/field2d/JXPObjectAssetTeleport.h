#pragma once
// A teleport of the 2D game field (kind 256). It catches a character-side object (kind bit 1, not
// a unit's spawned copy) that starts touching it and has the field send that object to every
// other teleport of its "Group ID" lying strictly within its "Search Radius": the field makes a
// fresh copy of the object at each receiver after the frame's fixed update. A receiver's movement
// is switched off, so that it does not catch the arriving copy.
//
// The caught object stays tracked until it is removed (its removal callback frees the teleport),
// or at once when "Delete Input Object" removes it after a transfer; "Single Use" removes the
// teleport after it sent something, "Exit Only" never catches. The transfer step runs in state 1,
// which the teleport takes on every update while it tracks an object; the transfers of one caught
// object are queued once, so an object that stays on the teleport is not copied again on every
// frame.
//
// The body is a trigger (JXPTriggerBody.h); the asset object's collision callbacks are not run.
// Main thread only.
#include "JXPObjectAsset.h"

#include <memory>

class JXModelObjectTeleport;
class JXPScreenScene;

class JXPObjectAssetTeleport : public JXPObjectAsset {
public:
    static constexpr int kKind = 256;

    explicit JXPObjectAssetTeleport(std::shared_ptr<JXBaseModelObject> model);
    // Takes its callback off the tracked object.
    ~JXPObjectAssetTeleport() override;

    // The base's; then, while an object is tracked, the transfer step (state 1).
    void update(float dt) override;
    // The base's; state 7 lets the tracked object go, state 1 sends it on a running field.
    void setState(int state) override;
    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;

    // The teleport model's "Group ID"; 0 without a teleport model.
    float getGroupId() const;
    // The caught object (not retained); null when none.
    JXPObjectAsset* getTrackedObject() const { return trackedObject; }

private:
    std::shared_ptr<JXModelObjectTeleport> teleportModel() const;
    // The steps of the transfer step.
    // Queues a transfer of the tracked object to every other member of the group within the
    // radius and switches those receivers off; true when one was queued.
    bool sendToGroup(JXPScreenScene& field);
    // Removes the caught object after it was sent and frees the teleport.
    void deleteTrackedObject();

    void track(JXPObjectAsset* object);
    // Takes this teleport's callback off the tracked object and forgets it.
    void untrack();
    // The removal callback of the tracked object.
    void trackedObjectRemoved();

    JXPObjectAsset* trackedObject = nullptr;  // not retained: its removal callback clears it
    // The transfers of the tracked object were queued.
    bool trackedObjectSent = false;
};
