/*
 * Decides which objects a world query considers, using exactly one of three rules. An owner filter
 * comes first, then the asset filter, and Bullet's group and mask test applies only when neither
 * is chosen. The first two trace the candidate back to its component through the record in its
 * user pointer.
 */
#include "JXPhysicsQueryFilter.h"

#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXEntityAssetCc.h"
#include "JXModelEntityAsset.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace {

// The component that owns the candidate: its physics component, else its collision component;
// null for the ground, the level path and objects without a record.
JXComponent* ownerComponent(const btBroadphaseProxy* candidate)
{
    const auto* object = static_cast<const btCollisionObject*>(candidate->m_clientObject);
    const auto* record = object ? static_cast<const JXPhysicsUserData*>(object->getUserPointer()) : nullptr;
    if (!record) {
        return nullptr;
    }
    if (record->physics) {
        return record->physics;
    }
    return record->collision;
}

}  // namespace

bool JXPhysicsQueryFilter::acceptsCandidate(const btBroadphaseProxy* candidate, int group, int mask) const
{
    if (filterOwner) {
        const JXComponent* component = ownerComponent(candidate);
        return component && static_cast<fw::Node*>(component->getEntity()) == filterOwner;
    }
    // This compares the whole mask, so a mask holding further bits falls through to the group
    // test.
    if (mask == JXPhysicsFilter::kFiltered) {
        const JXComponent* component = ownerComponent(candidate);
        const JXEntityAssetCc* entity = component ? component->getEntity() : nullptr;
        const auto model = entity ? modelCast<JXModelEntityAsset>(entity->getModel()) : nullptr;
        const auto asset = model ? model->getAsset() : nullptr;
        // The null check keeps a candidate without an asset from matching an empty filterAsset.
        return asset && asset == filterAsset;
    }
    // Both sides must agree: with group 1 and mask 2, a candidate of group 2 and mask 1 passes,
    // but one of group 2 and mask 2 fails.
    return (mask & candidate->m_collisionFilterGroup) != 0 && (candidate->m_collisionFilterMask & group) != 0;
}
