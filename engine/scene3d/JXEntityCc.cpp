/*
 * Keeps a scene node in step with its entity model. Construction copies the model's transform and
 * visibility; afterwards attributeChanged copies single values, and update rebuilds the transform
 * of an animated entity from the model's values plus the keyframe offsets. Construction uses the
 * plain node setters, while later changes go through setters that a subclass may override. The
 * code also turns the node's world transform into one for Bullet and runs the removal callbacks
 * when the entity dies.
 */
#include "JXEntityCc.h"

#include "JXBaseAttribute.h"
#include "JXMath.h"
#include "base/AABB.h"
#include "base/Mat4.h"
#include "scene/Camera.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

#include <string>
#include <utility>

JXEntityCc::JXEntityCc(std::shared_ptr<JXModelEntity> model, JXScreenScene3D* screen)
    : JXBaseModelConsumer<JXModelEntity>(std::move(model)), m_screen(screen)
{
    // Without a model there is nothing to copy, and m_animated stays false, so update does nothing
    // later.
    if (!m_model) {
        return;
    }
    applyInitialTransform();
    m_animated = m_model->isAnimated();
    if (m_animated) {
        // Starts at the base values plus the offsets at time 0.
        JXEntityCc::update(0.0f);
    }
}

JXEntityCc::~JXEntityCc()
{
    // Moved out first: a callback that registers again on this dying entity lands in the emptied
    // member and is dropped unseen. Ascending subscriber order, as the map keeps them.
    std::map<const void*, RemovalCallback> callbacks = std::move(m_removalCallbacks);
    // A moved-from map is valid but its content is unspecified; clearing it makes sure that it is
    // empty.
    m_removalCallbacks.clear();
    for (auto& entry : callbacks) {
        // The subclass parts are already destroyed here, so a callback can use the pointer as an
        // identity or for the members of this base, but must not cast it down.
        entry.second(this);
    }
}

void JXEntityCc::onAddedToScene() {}

void JXEntityCc::setLevelSectionId(int id) { m_levelSectionId = id; }

bool JXEntityCc::isVisibleInFrustum(const fw::Camera* camera) const
{
    if (!camera) {
        return false;
    }
    // The matrix is stored by columns, so elements 12 to 14 are the translation. The box tested
    // has no size, its two corners being that one point.
    const fw::Mat4 world = getNodeToWorldTransform();
    const fw::Vec3 origin(world.m[12], world.m[13], world.m[14]);
    const fw::AABB point(origin, origin);
    return camera->isVisibleInFrustum(&point);
}

void JXEntityCc::applyInitialTransform()
{
    const fw::Vec3 position = m_model->getPosition();
    fw::Node::setPosition3D(position * kPointsPerUnit);
    fw::Node::setRotationQuat(quaternionFromEuler(m_model->getRotation()));
    const fw::Vec3 scale = m_model->getScale();
    fw::Node::setScaleX(scale.x);
    fw::Node::setScaleY(scale.y);
    fw::Node::setScaleZ(scale.z);
    fw::Node::setVisible(!m_model->isHidden());
}

void JXEntityCc::setTransformFrom(const fw::Mat4& transform)
{
    fw::Vec3 translation, scale;
    fw::Quaternion rotation;
    // Goes through the overridable setters, unlike applyInitialTransform. On an animated entity
    // with a model the next update replaces the result with the model's values.
    decomposeTransform(transform, translation, rotation, scale);
    setPosition3D(translation);
    setRotationQuat(rotation);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setScaleZ(scale.z);
}

void JXEntityCc::update(float dt)
{
    replayKeyframes(dt);
}

void JXEntityCc::replayKeyframes(float dt)
{
    if (!m_animated || !m_model) {
        return;
    }
    // The time is wrapped by the model before it is stored, so the offsets are looked up at the
    // wrapped time.
    m_animationTime = m_model->wrapAnimationTime(m_animationTime + dt);
    applyAnimatedTransform();
}

void JXEntityCc::applyAnimatedTransform()
{
    const float t = m_animationTime;
    // Offsets are added in model units and Euler degrees before any conversion: a model x of 2
    // with an offset of 0.5 gives 2.5 x 50 = 125 points. Because it starts from the model's
    // values, offsets do not pile up from one update to the next.
    applyPosition(m_model->getPosition() + m_model->getAnimatedPosition(t));
    applyRotation(m_model->getRotation() + m_model->getAnimatedRotation(t));
    applyScale(m_model->getScale() + m_model->getAnimatedScale(t));
}

void JXEntityCc::applyPosition(const fw::Vec3& modelPosition) { setPosition3D(modelPosition * kPointsPerUnit); }

void JXEntityCc::applyRotation(const fw::Vec3& degrees) { setRotationQuat(quaternionFromEuler(degrees)); }

void JXEntityCc::applyScale(const fw::Vec3& scale)
{
    setScaleX(scale.x);
    setScaleY(scale.y);
    setScaleZ(scale.z);
}

void JXEntityCc::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    (void)changeKind;
    if (!attribute || !m_model) {
        return;
    }
    // The model's own values: a running replay puts the offsets back at the next update.
    const std::string& name = attribute->getName();
    if (name == "Position") {
        applyPosition(m_model->getPosition());
    } else if (name == "Rotation") {
        applyRotation(m_model->getRotation());
    } else if (name == "Scale") {
        applyScale(m_model->getScale());
    } else if (name == "Hidden") {
        setVisible(!m_model->isHidden());
    }
}

void JXEntityCc::addLinkedEntity(JXEntityCc* entity) { m_linkedEntities.push_back(entity); }

void JXEntityCc::removeLinkedEntity(JXEntityCc* entity) { m_linkedEntities.remove(entity); }

namespace {

// Axis c of a matrix stored by columns: column 1 reads elements 4, 5 and 6.
btVector3 column(const fw::Mat4& m, int c) { return btVector3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

// Gram-Schmidt: the first axis keeps its direction.
btMatrix3x3 orthonormalBasis(const fw::Mat4& world)
{
    const btVector3 c0 = column(world, 0).normalized();
    btVector3 c1 = column(world, 1);
    // Takes out the part along the first axis, then restores unit length: with c0 = (1, 0, 0), an
    // axis (1, 3, 0) becomes (0, 3, 0) and then (0, 1, 0). An axis of length 0 cannot be
    // normalised, which is why the caller checks the scales first.
    c1 = (c1 - c1.dot(c0) * c0).normalized();
    btVector3 c2 = column(world, 2);
    c2 = (c2 - c2.dot(c0) * c0 - c2.dot(c1) * c1).normalized();
    // btMatrix3x3 takes its values row by row, so the axes are written across to end up as
    // columns.
    return btMatrix3x3(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
}

}  // namespace

btTransform JXEntityCc::getPhysicsTransform(bool identityBasis) const
{
    const fw::Mat4 world = getNodeToWorldTransform();
    btTransform transform;
    // 100 points become 2 physics units. The factor is a double, so the product is rounded to
    // float only once, by the cast.
    transform.setOrigin(btVector3(static_cast<float>(world.m[12] * kPhysicsUnitsPerPoint),
                                  static_cast<float>(world.m[13] * kPhysicsUnitsPerPoint),
                                  static_cast<float>(world.m[14] * kPhysicsUnitsPerPoint)));
    if (identityBasis) {
        transform.setBasis(btMatrix3x3::getIdentity());
    } else if (getScaleX() != 0.0f && getScaleY() != 0.0f && getScaleZ() != 0.0f) {
        transform.setBasis(orthonormalBasis(world));
    } else {
        const fw::Quaternion& q = getRotationQuat();
        btMatrix3x3 basis;
        basis.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
        transform.setBasis(basis);
    }
    return transform;
}

bool JXEntityCc::addRemovalCallback(const void* subscriber, RemovalCallback callback)
{
    // An empty callable would throw std::bad_function_call from the destructor and end the
    // program.
    if (!callback) {
        return false;
    }
    // emplace leaves an existing entry alone, so true means that the subscriber has a callback,
    // not that this one was stored.
    m_removalCallbacks.emplace(subscriber, std::move(callback));
    return true;
}

// Works on the member, which the destructor has emptied, so a callback may call this without
// disturbing the loop that is running it.
void JXEntityCc::removeRemovalCallbacks(const void* subscriber) { m_removalCallbacks.erase(subscriber); }
