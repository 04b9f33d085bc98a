#pragma once
// Contact-test callback answering whether anything the filter accepts touches the probe; after
// the first contact it refuses every further candidate.
#include "JXPhysicsQueryFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class CollisionCheckCallback : public btCollisionWorld::ContactResultCallback, public JXPhysicsQueryFilter {
public:
    ~CollisionCheckCallback() override = default;
    bool needsCollision(btBroadphaseProxy* proxy0) const override;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int partId0,
                             int index0, const btCollisionObjectWrapper* colObj1Wrap, int partId1,
                             int index1) override;

    bool hit = false;
};
