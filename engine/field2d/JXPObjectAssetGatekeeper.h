#pragma once
// A gatekeeper of the 2D game field (kind 128): it counts every start of a contact with a
// character-side object (kind bit 1) and removes each one that comes after "Passed Amount" such
// contacts (state 7 at that object's next update). Every begin-contact report counts, so an
// object touching the gate twice is counted twice; the count never resets.
//
// The body is a trigger (JXPTriggerBody.h); the asset object's collision callbacks are not run.
// Main thread only.
#include "JXPObjectAsset.h"

class JXPObjectAssetGatekeeper : public JXPObjectAsset {
public:
    static constexpr int kKind = 128;

    explicit JXPObjectAssetGatekeeper(std::shared_ptr<JXBaseModelObject> model);

    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;

    int getPassedCount() const { return passedCount; }

private:
    int passedCount = 0;
};
