#include "JXOverlapFilterCallback.h"

#include "JXEntityAssetCc.h"
#include "JXModelEntityAsset.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"
#include "JXScenePhysicsAccess.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace {

const JXPhysicsUserData kNoRecord;

const JXPhysicsUserData& recordOf(const btBroadphaseProxy* proxy)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* record = static_cast<const JXPhysicsUserData*>(object->getUserPointer());
    return record ? *record : kNoRecord;
}

bool groupsMatch(const btBroadphaseProxy* a, const btBroadphaseProxy* b)
{
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
}

// The asset id of the entity that owns the physics component; false when the component belongs
// to no asset entity or the entity places no asset.
bool ownerAssetId(JXScenePhysicsAccess& access, const JXComponentPhysics3D* physics, int& id)
{
    JXEntityAssetCc* entity = access.getEntity(physics);
    if (!entity) {
        return false;
    }
    auto model = modelCast<JXModelEntityAsset>(entity->getModel());
    auto asset = model ? model->getAsset() : nullptr;
    if (!asset) {
        return false;
    }
    id = asset->getId();
    return true;
}

}  // namespace

bool JXOverlapFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    if (!groupsMatch(proxy0, proxy1)) {
        return false;
    }
    btBroadphaseProxy* a = nullptr;
    btBroadphaseProxy* b = nullptr;
    if (proxy0->m_collisionFilterMask & JXPhysicsFilter::kFiltered) {
        a = proxy0, b = proxy1;
    } else if (proxy1->m_collisionFilterMask & JXPhysicsFilter::kFiltered) {
        a = proxy1, b = proxy0;
    } else {
        return true;
    }
    if (!a->m_clientObject || !b->m_clientObject) {
        return true;
    }
    // Records name physics and collision components only where the physics is installed.
    JXScenePhysicsAccess* access = JXScenePhysicsAccess::get();
    if (!access) {
        return true;
    }
    const JXPhysicsUserData& recordA = recordOf(a);
    const JXPhysicsUserData& recordB = recordOf(b);

    // The filter value and the record of the body it is tested against.
    int value = 0;
    const JXPhysicsUserData* tested = nullptr;
    if (recordA.collision) {
        value = access->getAffectedAsset(recordA.collision), tested = &recordB;
    } else if (recordB.collision) {
        value = access->getAffectedAsset(recordB.collision), tested = &recordA;
    } else if (recordA.physics) {
        value = access->getAffectedAsset(recordA.physics), tested = &recordB;
    } else {
        return true;
    }

    if (tested->physics) {
        // A body without an asset to compare counts as differing from every value.
        int assetId = 0;
        if (!ownerAssetId(*access, tested->physics, assetId) || assetId != value) {
            return false;
        }
    }
    if (tested->levelPathPiece) {
        return value == JXPhysicsFilter::kAffectedPath;
    }
    return true;
}
