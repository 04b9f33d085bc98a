/*
 * Turns the last received position and rotation into a target pose relative to the transform
 * stored by init, and applies it in each update to the node or, as velocities, to a Bullet body.
 * Signals only store values, so several between two updates count as one. init has to run first,
 * as both target methods build on its transform.
 */
#include "JXComponentMove3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXMath.h"
#include "JXPhysicsComponentAccess.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

JXComponentMove3D::~JXComponentMove3D() = default;

void JXComponentMove3D::init()
{
    m_physics = nullptr;
    if (getCompound()) {
        for (JXComponent* component : getCompound()->getComponents()) {
            if (auto* physics = dynamic_cast<JXPhysicsComponentAccess*>(component)) {
                // The first physics component in the compound's list is used; further ones are
                // ignored.
                m_physics = physics;
                break;
            }
        }
    }
    if (JXEntityAssetCc* entity = getEntity()) {
        m_initialTransform = entity->getNodeToParentTransform();
    }
}

void JXComponentMove3D::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    if (isAttributeNamed(port, "Position")) {
        m_position = value;
    } else if (isAttributeNamed(port, "Rotation")) {
        m_rotation = value;
    }
}

fw::Vec3 JXComponentMove3D::targetPosition() const
{
    fw::Vec3 target;
    if (attributeValue(getAttributeAs<JXAttributeBool>("Affected Direction"))) {
        // The last component of 1 makes the offset a point, so the initial translation is included
        // along with rotation and scale.
        m_initialTransform.transformVector(m_position.x, m_position.y, m_position.z, 1.0f, &target);
    } else {
        m_initialTransform.getTranslation(&target);
        target += m_position;
    }
    return target;
}

fw::Quaternion JXComponentMove3D::targetRotation() const
{
    fw::Quaternion start;
    m_initialTransform.getRotation(&start);
    fw::Mat4 input = fw::Mat4::IDENTITY;
    input.rotateX(m_rotation.x * kDegreesToRadians);
    input.rotateY(m_rotation.y * kDegreesToRadians);
    input.rotateZ(m_rotation.z * kDegreesToRadians);
    fw::Quaternion turn;
    input.getRotation(&turn);
    return start * turn;
}

void JXComponentMove3D::update(float)
{
    JXEntityAssetCc* entity = getEntity();
    if (!entity) {
        return;
    }
    const fw::Vec3 target = targetPosition();
    const fw::Quaternion rotation = targetRotation();
    btRigidBody* body = m_physics ? m_physics->getRigidBody() : nullptr;
    // Bullet's solver does not push kinematic bodies; the program places them, so the node is set
    // directly.
    if (!body || (body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT)) {
        entity->setPosition3D(target);
        entity->setRotationQuat(rotation);
        return;
    }
    const double force = attributeValue(getAttributeAs<JXAttributeFloat>("Force"));
    const btVector3& origin = body->getWorldTransform().getOrigin();
    const auto toward = [force](float point, btScalar at) {
        // The speed shrinks with the distance left: a target of 100 points is 2 units, so with the
        // body at 1.5 and a "Force" of 4 the velocity is 2.
        return static_cast<float>((point * JXEntityCc::kPhysicsUnitsPerPoint - static_cast<double>(at)) * force);
    };
    const btVector3 linear(toward(target.x, origin.x()), toward(target.y, origin.y()), toward(target.z, origin.z()));
    // Multiplying by the inverse of the present rotation leaves only the turn still missing, so
    // the result falls to zero at the target.
    const fw::Vec3 angular = quaternionToEuler(rotation * entity->getRotationQuat().getInversed()) * 0.5f;
    // Data that is not finite would poison the world: such a velocity is not written.
    if (std::isfinite(linear.x()) && std::isfinite(linear.y()) && std::isfinite(linear.z())) {
        body->setLinearVelocity(linear);
    }
    // Tested apart from the linear part, so one unusable velocity does not hold back the other.
    if (std::isfinite(angular.x) && std::isfinite(angular.y) && std::isfinite(angular.z)) {
        body->setAngularVelocity(btVector3(angular.x, angular.y, angular.z));
    }
}
