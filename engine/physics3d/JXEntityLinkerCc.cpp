#include "JXEntityLinkerCc.h"

#include "JXAllModelClasses.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXComponentPhysics3D.h"
#include "JXCompound.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXScreenScene3D.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

btVector3 linkerCcToBullet(const fw::Vec3& v) { return btVector3(v.x, v.y, v.z); }

// The body of the entity's physics component; null without either.
btRigidBody* bodyOf(JXEntityCc* entity)
{
    auto* compound = dynamic_cast<JXCompound*>(entity);
    JXComponentPhysics3D* physics = compound ? compound->getPhysicsComponent() : nullptr;
    return physics ? physics->getRigidBody() : nullptr;
}

void activateBodyOf(JXEntityCc* entity)
{
    auto* compound = dynamic_cast<JXCompound*>(entity);
    if (JXComponentPhysics3D* physics = compound ? compound->getPhysicsComponent() : nullptr) {
        physics->activateBody();
    }
}

}  // namespace

JXEntityLinkerCc::JXEntityLinkerCc(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen), m_world(screen ? screen->getPhysicsWorld() : nullptr)
{
    if (model) {
        m_jointType = attributeValue(model->getType());
        // Model units are physics units.
        m_jointPosition = model->getPosition();
        m_hingeAxis = hingeAxisFromText(attributeValue(model->getHingeAxis()));
    }
    createJsObject("Linker");
}

JXEntityLinkerCc::~JXEntityLinkerCc() { releaseConstraint(); }

void JXEntityLinkerCc::onAddedToScene() { createConstraint(); }

fw::Vec3 JXEntityLinkerCc::hingeAxisFromText(const std::string& text)
{
    if (text == "kX") return fw::Vec3(1, 0, 0);
    if (text == "kY") return fw::Vec3(0, 1, 0);
    if (text == "kZ") return fw::Vec3(0, 0, 1);
    return fw::Vec3(0, 0, 0);
}

void JXEntityLinkerCc::setEntities(JXEntityCc* a, JXEntityCc* b)
{
    m_entityA = a;
    m_entityB = b;
    watchEnds();
}

void JXEntityLinkerCc::createConstraint()
{
    if (!m_entityA || !m_entityB) {
        return;
    }
    if (m_constraint) {
        removeConstraintFromWorld();
        m_constraint.reset();
    }
    btTypedConstraint* constraint = m_world ? makeConstraint() : nullptr;
    if (!constraint) {
        return;
    }
    m_constraint.reset(constraint);
    // A fixed joint's bodies still collide with each other; the others' do not.
    m_world->addConstraint(constraint, m_jointType != kFixed);
    m_linkedA = m_entityA;
    m_linkedB = m_entityB;
    watchEnds();
}

// The joint of jointType between the ends' bodies, from their current world transforms; null
// when a body is missing or the type is unknown.
btTypedConstraint* JXEntityLinkerCc::makeConstraint()
{
    btRigidBody* bodyA = bodyOf(m_entityA);
    btRigidBody* bodyB = bodyOf(m_entityB);
    if (!bodyA || !bodyB) {
        return nullptr;
    }
    const btTransform& toWorldA = bodyA->getWorldTransform();
    const btTransform& toWorldB = bodyB->getWorldTransform();
    const btTransform fromWorldA = toWorldA.inverse();
    const btTransform fromWorldB = toWorldB.inverse();
    const btVector3 position = linkerCcToBullet(m_jointPosition);
    // A NaN or infinite anchor turns both bodies into NaN at the first step.
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) || !std::isfinite(position.z())) {
        return nullptr;
    }

    if (m_jointType == kPoint) {
        return new btPoint2PointConstraint(*bodyA, *bodyB, fromWorldA * position, fromWorldB * position);
    }
    if (m_jointType == kHinge) {
        // Bullet derives the hinge's frames from the axis: one of no length (an unknown axis
        // text) would fill both bodies with NaN at the first step.
        const btVector3 axis = linkerCcToBullet(m_hingeAxis);
        if (!(axis.length2() > SIMD_EPSILON) || !std::isfinite(axis.length2())) {
            return nullptr;
        }
        return new btHingeConstraint(*bodyA, *bodyB, fromWorldA * position, fromWorldB * position,
                                     fromWorldA.getBasis() * axis, fromWorldB.getBasis() * axis, false);
    }
    if (m_jointType == kFixed) {
        // The joint sits at body B, whatever jointPosition says.
        const btTransform atB(btQuaternion::getIdentity(), toWorldB.getOrigin());
        auto* fixed = new btGeneric6DofConstraint(*bodyA, *bodyB, fromWorldA * atB, fromWorldB * atB, true);
        fixed->setAngularLowerLimit(btVector3(0, 0, 0));
        fixed->setAngularUpperLimit(btVector3(0, 0, 0));
        fixed->setLinearLowerLimit(btVector3(0, 0, 0));
        fixed->setLinearUpperLimit(btVector3(0, 0, 0));
        return fixed;
    }
    return nullptr;
}

// The ends undo the link the screen made between them: the linked ends, or the set ends of a
// joint that never linked any (else that link would outlive the joint and, later, an end).
void JXEntityLinkerCc::releaseConstraint()
{
    JXEntityCc* endA = m_linkedA ? m_linkedA : m_entityA;
    JXEntityCc* endB = m_linkedB ? m_linkedB : m_entityB;
    if (endA) endA->removeLinkedEntity(endB);
    if (endB) endB->removeLinkedEntity(endA);
    removeConstraintFromWorld();
    m_constraint.reset();
    m_entityA = nullptr;
    m_entityB = nullptr;
    m_linkedA = nullptr;
    m_linkedB = nullptr;
    watchEnds();
}

void JXEntityLinkerCc::removeConstraintFromWorld()
{
    if (m_constraint && m_world) {
        m_world->removeConstraint(m_constraint.get());
    }
}

void JXEntityLinkerCc::watchEnds()
{
    std::vector<JXEntityCc*> named;
    for (JXEntityCc* end : {m_entityA, m_entityB, m_linkedA, m_linkedB}) {
        if (end && std::find(named.begin(), named.end(), end) == named.end()) named.push_back(end);
    }
    for (JXEntityCc* old : m_watched) {
        if (std::find(named.begin(), named.end(), old) == named.end()) old->removeRemovalCallbacks(this);
    }
    for (JXEntityCc* end : named) {
        end->addRemovalCallback(this, [this](const JXEntityCc*) { onEndRemoved(); });
    }
    m_watched = std::move(named);
}

// Called from the dying end's destructor; releasing takes it out of the other end's list.
void JXEntityLinkerCc::onEndRemoved() { releaseConstraint(); }

btHingeConstraint* JXEntityLinkerCc::hinge() const
{
    // The type is checked on the constraint too: a script may have changed jointType since.
    if (!m_constraint || m_jointType != kHinge || m_constraint->getConstraintType() != HINGE_CONSTRAINT_TYPE) {
        return nullptr;
    }
    return static_cast<btHingeConstraint*>(m_constraint.get());
}

void JXEntityLinkerCc::enableMotor(bool enabled)
{
    btHingeConstraint* joint = hinge();
    if (!joint) {
        return;
    }
    joint->enableMotor(enabled);
    activateBodyOf(m_entityA);
    activateBodyOf(m_entityB);
}

bool JXEntityLinkerCc::isMotorEnabled() const
{
    btHingeConstraint* joint = hinge();
    return joint && joint->getEnableAngularMotor();
}

float JXEntityLinkerCc::getMotorVelocity() const
{
    btHingeConstraint* joint = hinge();
    return joint ? joint->getMotorTargetVelocity() : 0.0f;
}

// A NaN or infinite target turns both bodies into NaN at the next step: it is ignored.
void JXEntityLinkerCc::setMotorVelocity(float velocity)
{
    btHingeConstraint* joint = hinge();
    if (joint && std::isfinite(velocity)) joint->setMotorTargetVelocity(velocity);
}

float JXEntityLinkerCc::getMaxMotorImpulse() const
{
    btHingeConstraint* joint = hinge();
    return joint ? joint->getMaxMotorImpulse() : 0.0f;
}

// Likewise a NaN or infinite limit.
void JXEntityLinkerCc::setMaxMotorImpulse(float impulse)
{
    btHingeConstraint* joint = hinge();
    if (joint && std::isfinite(impulse)) joint->setMaxMotorImpulse(impulse);
}

std::vector<JXEntityLinkerCc*> JXEntityLinkerCc::getEntityLinkers(const JXEntityCc* entity)
{
    std::vector<JXEntityLinkerCc*> linkers;
    JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    if (!screen) {
        return linkers;
    }
    for (JXEntityCc* node : screen->getEntities()) {
        // The entity itself may be dying: it is compared, never inspected.
        if (node == entity || !castToEntityLinker(node->getModel())) {
            continue;
        }
        auto* linker = dynamic_cast<JXEntityLinkerCc*>(node);
        if (!linker) {
            continue;
        }
        const JXEntityCc* endA = linker->m_linkedA ? linker->m_linkedA : linker->m_entityA;
        const JXEntityCc* endB = linker->m_linkedB ? linker->m_linkedB : linker->m_entityB;
        if (endA == entity || endB == entity) linkers.push_back(linker);
    }
    return linkers;
}
