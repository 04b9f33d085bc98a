/*
 * Gives an entity its transform, its flags and its animation length as attributes created or bound
 * through one table. Position, rotation and scale each have a plain value and keyframes; the small
 * helpers above the table let all three share the same handling of a missing attribute. Times
 * passed in are seconds, while the duration is counted in frames, and wrapAnimationTime converts
 * between them.
 */
#include "JXModelEntity.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

namespace {

using JXModelEntityRow = JXAttributeRow<JXModelEntity>;

// Reads under the same key that addKeyframe writes with, so keyframes added through this class are
// the ones found here. A missing attribute gives a default vector, for scale too, not the table's
// default of 1.
fw::Vec3 animatedValue(const JXAttributeVector3D* attribute, float time)
{
    return attribute ? attribute->getAnimatedValue(time, JXModelEntity::kAnimationKey) : fw::Vec3();
}

// Without the attribute the keyframe is dropped silently.
void addKeyframe(JXAttributeVector3D* attribute, const fw::Vec3& value, float time)
{
    if (attribute) {
        attribute->addKeyframe(value, time, JXModelEntity::kAnimationKey);
    }
}

void setVector(JXAttributeVector3D* attribute, const fw::Vec3& value)
{
    if (attribute) {
        attribute->setValue(value);
    }
}

}  // namespace

// Duration is in frames: the default of 100 lasts about 3.33 seconds at 30 frames per second.
constinit const JXModelEntityRow JXModelEntity::kAttributes[] = {
    JXModelEntityRow::of<&JXModelEntity::m_position>("Position"),
    JXModelEntityRow::of<&JXModelEntity::m_rotation>("Rotation"),
    JXModelEntityRow::of<&JXModelEntity::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelEntityRow::of<&JXModelEntity::m_hidden>("Hidden"),
    JXModelEntityRow::of<&JXModelEntity::m_locked>("Locked"),
    JXModelEntityRow::of<&JXModelEntity::m_duration>("Duration", 100),
    JXModelEntityRow::of<&JXModelEntity::m_looped>("Looped"),
    JXModelEntityRow::of<&JXModelEntity::m_globalZ>("Global Z"),
};

JXModelEntity::JXModelEntity(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

JXModelEntity::JXModelEntity(const JXModelEntity& source)
    : JXModelCompound(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec3 JXModelEntity::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelEntity::getAnimatedPosition(float time) const { return animatedValue(m_position, time); }
fw::Vec3 JXModelEntity::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelEntity::getAnimatedRotation(float time) const { return animatedValue(m_rotation, time); }
fw::Vec3 JXModelEntity::getScale() const { return attributeValue(m_scale); }
fw::Vec3 JXModelEntity::getAnimatedScale(float time) const { return animatedValue(m_scale, time); }

// One animated attribute of the three is enough. Keyframes on other attributes, or on child
// models, do not count here.
bool JXModelEntity::isAnimated() const
{
    for (const JXAttributeVector3D* attribute : {m_position, m_rotation, m_scale}) {
        if (attribute && attribute->hasAnimations()) {
            return true;
        }
    }
    return false;
}

void JXModelEntity::setPosition(const fw::Vec3& position) { setVector(m_position, position); }
void JXModelEntity::addPositionKeyframe(const fw::Vec3& value, float time) { addKeyframe(m_position, value, time); }
void JXModelEntity::setRotation(const fw::Vec3& rotation) { setVector(m_rotation, rotation); }
void JXModelEntity::addRotationKeyframe(const fw::Vec3& value, float time) { addKeyframe(m_rotation, value, time); }
void JXModelEntity::setScale(const fw::Vec3& scale) { setVector(m_scale, scale); }
void JXModelEntity::addScaleKeyframe(const fw::Vec3& value, float time) { addKeyframe(m_scale, value, time); }

int JXModelEntity::getDuration() const { return attributeValue(m_duration); }
bool JXModelEntity::isHidden() const { return attributeValue(m_hidden); }
bool JXModelEntity::isLocked() const { return attributeValue(m_locked); }
bool JXModelEntity::isLooped() const { return attributeValue(m_looped); }
float JXModelEntity::getGlobalZ() const { return attributeValue(m_globalZ); }

// Divided rather than multiplied by 1/30: 90 frames then last exactly 3 s.
float JXModelEntity::wrapAnimationTime(float time) const
{
    // Compared and subtracted in double precision, so the wrap point is the exact length in
    // frames / 30 rather than its float rounding.
    const double length = static_cast<double>(getDuration()) * (1.0 / kFramesPerSecond);
    // With 100 frames and looping on, a time of 4 seconds becomes about 0.667, and a time exactly
    // at the end becomes 0. One length is taken off per call. A duration of 0 makes the length 0,
    // which leaves the time as it was.
    if (isLooped() && static_cast<double>(time) >= length) {
        return static_cast<float>(static_cast<double>(time) - length);
    }
    // Without looping, a time past the end is passed on as it is, not held at the last frame.
    return time;
}
