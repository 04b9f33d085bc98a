/*
 * Records only that some contact was reported, keeping no details of it.
 */
#include "CollisionCheckCallback.h"

bool CollisionCheckCallback::needsCollision(btBroadphaseProxy* proxy0) const
{
    // After the first hit, every further pair is refused here.
    return !hit && acceptsCandidate(proxy0, m_collisionFilterGroup, m_collisionFilterMask);
}

btScalar CollisionCheckCallback::addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                                 const btCollisionObjectWrapper*, int, int)
{
    hit = true;
    return 0;
}
