/*
 * Gives placed objects their transform, opacity, depth and visibility by reading attributes that
 * one table declares. The timed getters add an animation offset for the given time and state to
 * the stored value, and the anchored position builds on that sum. Attribute pointers are tested
 * before use: without the attribute, getters return a neutral value and setters do nothing. The
 * content size comes from the display model when there is one, else from a fixed fallback.
 */
#include "JXBaseModelObject.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"
#include "JXModelGeneralSettings.h"
#include "JXModelSpriteContainer.h"
#include "app/Director.h"

using JXBaseModelObjectRow = JXAttributeRow<JXBaseModelObject>;

// Both constructors use this table, one to create the attributes and one to bind them in a copy,
// so a row serves both. constinit has it ready before any dynamic initialiser runs.
constinit const JXBaseModelObjectRow JXBaseModelObject::kAttributes[] = {
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_position>("Position"),
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_rotation>("Rotation"),
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_scale>("Scale", fw::Vec2(1.0f, 1.0f)),
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_opacity>("Opacity", 1.0f),
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_zDepth>("Z Depth"),
    JXBaseModelObjectRow::of<&JXBaseModelObject::m_hidden>("Hidden"),
};

JXBaseModelObject::JXBaseModelObject(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObject::JXBaseModelObject(const JXBaseModelObject& source)
    : JXModelCompound(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec2 JXBaseModelObject::getPosition(float time, int state) const
{
    const fw::Vec2 value = m_position ? m_position->getValue() : fw::Vec2();
    return value + getPositionAnimationOffset(time, state);
}

fw::Vec2 JXBaseModelObject::getPositionAnimationOffset(float time, int state) const
{
    return m_position ? m_position->getAnimatedValue(time, state) : fw::Vec2();
}

float JXBaseModelObject::getRotation(float time, int state) const
{
    const float value = m_rotation ? m_rotation->getValue() : 0.0f;
    return value + getRotationAnimationOffset(time, state);
}

float JXBaseModelObject::getRotationAnimationOffset(float time, int state) const
{
    return m_rotation ? m_rotation->getAnimatedValue(time, state) : 0.0f;
}

// Animation is added, not multiplied: a stored 1 with an offset of 0.5 gives 1.5. Without the
// attribute the value is 1 and the offset 0, so the scale stays 1.
fw::Vec2 JXBaseModelObject::getScale(float time, int state) const
{
    const fw::Vec2 value = m_scale ? m_scale->getValue() : fw::Vec2(1.0f, 1.0f);
    return value + getScaleAnimationOffset(time, state);
}

fw::Vec2 JXBaseModelObject::getScaleAnimationOffset(float time, int state) const
{
    return m_scale ? m_scale->getAnimatedValue(time, state) : fw::Vec2();
}

float JXBaseModelObject::getOpacity(float time, int state) const
{
    // The sum is not clamped here, so 1 with an offset of 0.5 returns 1.5.
    return m_opacity ? m_opacity->getValue() + m_opacity->getAnimatedValue(time, state) : 1.0f;
}

fw::Vec2 JXBaseModelObject::getPositionVariance() const { return m_position ? m_position->getVariableValue() : fw::Vec2(); }

fw::Vec2 JXBaseModelObject::getRandomizedPosition() const
{
    // Adds no animation offset here, unlike getPosition.
    return m_position ? m_position->getRandomizedValue() : fw::Vec2();
}

float JXBaseModelObject::getRandomizedRotation() const { return m_rotation ? m_rotation->getRandomizedValue() : 0.0f; }

namespace {

// One axis of the anchoring: p on a design extent of `design` shown in a visible extent of
// `visible`. The thresholds are compared in double precision, as the editor places objects.
float anchorAxis(float p, float design, float visible)
{
    // Half the difference centres the visible extent on the design extent. With design 1000 and
    // visible 800 it is 100: p 900 lies past 700 and becomes 100 + 800 - 100 = 800, still 100 from
    // the far edge at 900; p 100 becomes 200; p 500 stays.
    const float offset = static_cast<float>((design - visible) * 0.5);
    if (p > design * 0.7) {
        return offset + visible - (design - p);
    }
    if (p < design * 0.3) {
        return p + offset;
    }
    return p;
}

}  // namespace

fw::Vec2 JXBaseModelObject::getAnchoredPosition(float time, int state) const
{
    // The animated position chooses the band on each axis, so an animation can carry an object
    // from one band into another.
    const fw::Vec2 p = getPosition(time, state);
    const fw::Size visible = fw::Director::getInstance()->getVisibleSize();
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    return fw::Vec2(anchorAxis(p.x, design.width, visible.width), anchorAxis(p.y, design.height, visible.height));
}

bool JXBaseModelObject::isHidden() const { return m_hidden && m_hidden->getValue(); }

int JXBaseModelObject::getZDepth() const { return m_zDepth ? m_zDepth->getValue() : 0; }

void JXBaseModelObject::setPosition(const fw::Vec2& position)
{
    if (m_position) {
        m_position->setValue(position);
    }
}

void JXBaseModelObject::setScale(const fw::Vec2& scale)
{
    if (m_scale) {
        m_scale->setValue(scale);
    }
}

void JXBaseModelObject::setZDepth(int depth)
{
    if (m_zDepth) {
        m_zDepth->setValue(depth);
    }
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObject::getDisplayModel() const { return nullptr; }
std::shared_ptr<JXModelPolygon> JXBaseModelObject::getCollisionShape() const { return nullptr; }

fw::Size JXBaseModelObject::getContentSize(float time) const
{
    if (auto display = getDisplayModel()) {
        return display->getFrameSourceSizeAt(time);
    }
    return fw::Size(100.0f, 100.0f);
}
