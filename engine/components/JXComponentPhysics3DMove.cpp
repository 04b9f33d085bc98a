/*
 * Holds or sets the velocity of a Bullet rigid body. A bool signal arms a timed run, which update
 * carries out by writing the linear velocity and then counting the time down; vector signals write
 * to the body at once and leave the run alone. Both paths share findBody for the target and
 * directed for turning a linear velocity.
 */
#include "JXComponentPhysics3DMove.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXPhysicsComponentAccess.h"

#include "base/Mat4.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {

bool isFinite(const fw::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btVector3 toBullet(const fw::Vec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

JXComponentPhysics3DMove::~JXComponentPhysics3DMove() = default;

btRigidBody* JXComponentPhysics3DMove::findBody()
{
    // Only the physics component is remembered; the body is asked for on each call, so one that
    // appears later is picked up.
    if (!m_physics && getCompound()) {
        m_physics = getCompound()->getPhysicsAccess();
    }
    return m_physics ? m_physics->getRigidBody() : nullptr;
}

fw::Vec3 JXComponentPhysics3DMove::directed(const fw::Vec3& vector) const
{
    JXEntityAssetCc* entity = getEntity();
    if (!entity || !attributeValue(getAttributeAs<JXAttributeBool>("Affected Direction"))) {
        return vector;
    }
    fw::Mat4 rotation = fw::Mat4::IDENTITY;
    rotation.rotate(entity->getRotationQuat());
    fw::Vec3 turned;
    // The matrix holds a rotation without translation, so the vector changes direction but keeps
    // its length.
    rotation.transformVector(vector.x, vector.y, vector.z, 1.0f, &turned);
    return turned;
}

void JXComponentPhysics3DMove::onBoolSignal(JXComponent*, JXBaseAttribute*, bool value)
{
    m_active = value;
    // Read once per signal: a "Duration" changed during a run counts from the next signal.
    m_remainingTime = attributeValue(getAttributeAs<JXAttributeFloat>("Duration"));
}

void JXComponentPhysics3DMove::update(float dt)
{
    if (!m_active) {
        return;
    }
    btRigidBody* body = findBody();
    fw::Vec3 velocity = directed(attributeValue(getAttributeAs<JXAttributeVector3D>("Linear Velocity")));
    if (body) {
        // Only the axes the data gives are imposed; the others keep what the body does.
        const btVector3& current = body->getLinearVelocity();
        // The zero test comes after the turn, so it concerns the final axes. With (5, 0, 0) on a
        // body moving at (2, -9, 1), the body gets (5, -9, 1) and goes on falling.
        if (velocity.x == 0.0f) velocity.x = current.x();
        if (velocity.y == 0.0f) velocity.y = current.y();
        if (velocity.z == 0.0f) velocity.z = current.z();
        if (isFinite(velocity)) {
            body->setLinearVelocity(toBullet(velocity));
        }
    }
    // Counting after the write gives a duration of 0 its one update. With 0.05 s and a dt of 0.02
    // the velocity is written three times; afterwards the body keeps what it has.
    m_remainingTime -= dt;
    if (m_remainingTime <= 0.0f) {
        m_active = false;
    }
}

void JXComponentPhysics3DMove::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    btRigidBody* body = findBody();
    if (!body) {
        return;
    }
    if (isAttributeNamed(port, "Angular Velocity")) {
        if (isFinite(value)) {
            body->setAngularVelocity(toBullet(value));
        }
    } else if (isAttributeNamed(port, "Linear Velocity")) {
        // Unlike in update, zero axes are written as zeros here, so (5, 0, 0) also stops a fall.
        const fw::Vec3 velocity = directed(value);
        if (isFinite(velocity)) {
            body->setLinearVelocity(toBullet(velocity));
        }
    }
}
