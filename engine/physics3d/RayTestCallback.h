#pragma once
// Ray-test callback keeping every hit along the ray with its hit point, in the order Bullet
// reports them (not sorted by distance): it answers each hit with the fraction 1.0, so the
// closest-hit fraction never shrinks and no object behind the first is skipped.
#include "JXPhysicsQueryFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

class RayTestCallback : public btCollisionWorld::RayResultCallback, public JXPhysicsQueryFilter {
public:
    struct Hit {
        const btCollisionObject* object;
        btVector3 point;  // from + (to - from) x hit fraction
    };

    RayTestCallback(const btVector3& rayFrom, const btVector3& rayTo);
    ~RayTestCallback() override = default;
    bool needsCollision(btBroadphaseProxy* proxy0) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override;

    btVector3 from;
    btVector3 to;
    std::vector<Hit> hits;
};
