/*
 * Collects ray hits from candidates that pass the shared filter.
 */
#include "RayTestCallback.h"

RayTestCallback::RayTestCallback(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom), to(rayTo)
{
    m_closestHitFraction = 1.0;
    m_flags = 0;
}

bool RayTestCallback::needsCollision(btBroadphaseProxy* proxy0) const
{
    return acceptsCandidate(proxy0, m_collisionFilterGroup, m_collisionFilterMask);
}

btScalar RayTestCallback::addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool)
{
    const btScalar f = rayResult.m_hitFraction;
    // The point is interpolated: from x 0 to x 10, a fraction of 0.25 gives x 2.5.
    hits.push_back({rayResult.m_collisionObject, from + (to - from) * f});
    return 1.0;
}
