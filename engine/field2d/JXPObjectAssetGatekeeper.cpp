/*
 * Counts contacts with character-side objects at a trigger body and marks for removal those that
 * come once the model's allowance is used up.
 */
#include "JXPObjectAssetGatekeeper.h"

#include "JXDebugLog.h"
#include "JXModelObjectGatekeeper.h"
#include "JXPTriggerBody.h"

namespace {
constexpr int kGatekeeperCharacterKind = 1;
}  // namespace

JXPObjectAssetGatekeeper::JXPObjectAssetGatekeeper(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kCharacterCollision;
}

void JXPObjectAssetGatekeeper::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    // The base call comes first because it sets up the body that is then made a trigger.
    JXPObjectAsset::initPhysics(physicsWorld, allowSkip);
    makeTriggerBody(getBody());
}

void JXPObjectAssetGatekeeper::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    debugLog("gatekeeper begin contact");
    if (!other || (other->getType() & kGatekeeperCharacterKind) == 0) {
        return;
    }
    // Counted before the comparison: with an amount of 3, contacts 1 to 3 pass and the fourth is
    // removed.
    ++passedCount;
    const auto gatekeeper = std::dynamic_pointer_cast<JXModelObjectGatekeeper>(getModel());
    // An amount that is not a number lets everything pass: the comparison fails.
    if (gatekeeper && static_cast<float>(passedCount) > gatekeeper->getPassedAmount()) {
        // Only a pending state is set, since Box2D does not allow bodies to be destroyed during a
        // contact callback.
        other->setPendingState(kStateRemove);
    }
}
