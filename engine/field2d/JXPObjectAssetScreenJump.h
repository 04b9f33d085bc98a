#pragma once
// A screen jump of the 2D game field (kind 128): when a living player character starts touching
// it, the running field follows the port named by the model's "Name" to the screen it leads to
// (a UI screen over the paused or running field, or another world). "Function"
// "kStartCheckpointJump" keeps the running field as it is; any other function restarts it
// (taking the run back) when the jump leads to a world. It fires on every such contact: state 1
// jumps, then the next update brings it back to 0.
//
// The body is a trigger (JXPTriggerBody.h); the asset object's collision callbacks are not run.
// Main thread only.
#include "JXPObjectAsset.h"

class JXPObjectAssetScreenJump : public JXPObjectAsset {
public:
    static constexpr int kKind = 128;

    explicit JXPObjectAssetScreenJump(std::shared_ptr<JXBaseModelObject> model);

    // The base's; state 1 jumps on the running field.
    void setState(int state) override;
    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;
};
