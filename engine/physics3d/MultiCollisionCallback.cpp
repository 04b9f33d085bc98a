/*
 * Gathers what a probe touches in a contact test, screening candidates with the shared filter
 * first.
 */
#include "MultiCollisionCallback.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

bool MultiCollisionCallback::needsCollision(btBroadphaseProxy* proxy0) const
{
    return acceptsCandidate(proxy0, m_collisionFilterGroup, m_collisionFilterMask);
}

btScalar MultiCollisionCallback::addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* colObj0Wrap, int,
                                                 int, const btCollisionObjectWrapper* colObj1Wrap, int, int)
{
    // Bullet may hand the pair in either order.
    const btCollisionObject* first = colObj0Wrap->getCollisionObject();
    // Set queryObject before the test: while it is null, the first object is listed even if it is
    // the probe.
    objects.push_back(first == queryObject ? colObj1Wrap->getCollisionObject() : first);
    return 0;
}
