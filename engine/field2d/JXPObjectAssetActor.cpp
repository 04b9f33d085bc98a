/*
 * Runs the asset base's update, state and contact handling for a player-side object, adding
 * component activation after each update and departure from the input controller on removal.
 */
#include "JXPObjectAssetActor.h"

#include "JXPInputController.h"

JXPObjectAssetActor::JXPObjectAssetActor(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kCharacterCollision;
    destroyType = kDestroyEnemyCollision;
}

void JXPObjectAssetActor::update(float dt)
{
    JXPObjectAsset::update(dt);
    activate();
}

void JXPObjectAssetActor::setState(int state)
{
    // The base goes first, so its removal callbacks run before the actor leaves the controller.
    JXPObjectAsset::setState(state);
    if (state != kStateRemove) {
        return;
    }
    if (JXPInputController* controller = JXPInputController::peekInstance()) {
        // The controller may hold the last reference: the actor lives on until the pool drains.
        retain();
        autorelease();
        controller->removeCharacter(this);
    }
}

void JXPObjectAssetActor::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    JXPObjectAsset::beginContact(other, contact, flag);
}
