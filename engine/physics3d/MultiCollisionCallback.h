#pragma once
// Contact-test callback listing, once per contact point, the object the probe touches (an
// object touching at several points is listed several times).
#include "JXPhysicsQueryFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

class MultiCollisionCallback : public btCollisionWorld::ContactResultCallback, public JXPhysicsQueryFilter {
public:
    ~MultiCollisionCallback() override = default;
    bool needsCollision(btBroadphaseProxy* proxy0) const override;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int partId0,
                             int index0, const btCollisionObjectWrapper* colObj1Wrap, int partId1,
                             int index1) override;

    // The probe: of the two objects of a contact, the other one is listed.
    const btCollisionObject* queryObject = nullptr;
    std::vector<const btCollisionObject*> objects;
};
