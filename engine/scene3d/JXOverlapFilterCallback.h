#pragma once
// The broadphase pair filter of a 3D scene's world. Beyond Bullet's group and mask test, a body
// whose mask holds JXPhysicsFilter::kFiltered reaches only what the affected-asset value of its
// collision (or physics) component names: bodies of entities of that asset, or level-path pieces
// for the code -5.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class JXOverlapFilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
