/*
 * Fills a Bullet construction record that only carries the two pointers, so the motion state and
 * shape must outlive any body built from it.
 */
#include "JXStaticBodyInfo.h"

btRigidBody::btRigidBodyConstructionInfo staticBodyInfo(btMotionState* motionState, btCollisionShape* shape)
{
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState, shape, btVector3(0.0f, 0.0f, 0.0f));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_friction = 0.5f;
    info.m_rollingFriction = 0.0f;
    // Bullet by default multiplies both bodies' restitution: 0.5 against this gives 0.25, and 0
    // gives no bounce.
    info.m_restitution = 0.5f;
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 1.0f;
    info.m_additionalDamping = false;
    // Has no effect while additional damping is off.
    info.m_additionalDampingFactor = 0.005f;
    info.m_additionalLinearDampingThresholdSqr = 0.01f;
    info.m_additionalAngularDampingThresholdSqr = 0.01f;
    info.m_additionalAngularDampingFactor = 0.01f;
    return info;
}
