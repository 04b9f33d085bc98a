/*
 * Keeps a field object that neither blocks nor destroys: the constructor clears both inherited
 * rules, update runs the base first and then activate, and the other overrides only forward.
 */
#include "JXPObjectAssetUnitActor.h"

JXPObjectAssetUnitActor::JXPObjectAssetUnitActor(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    destroyType = kDestroyNo;
}

void JXPObjectAssetUnitActor::update(float dt)
{
    JXPObjectAsset::update(dt);
    activate();
}

void JXPObjectAssetUnitActor::setState(int state) { JXPObjectAsset::setState(state); }

void JXPObjectAssetUnitActor::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    JXPObjectAsset::beginContact(other, contact, flag);
}
