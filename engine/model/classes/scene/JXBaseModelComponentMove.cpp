/*
 * Sets up the move component's attributes and tells readers which velocity parts are really set. A
 * new model starts with both velocities marked empty, so it asks for no change of speed until a
 * value is entered. The getters return only the number, so a reader should ask the matching has
 * method first to tell an unset part from a stored zero.
 */
#include "JXBaseModelComponentMove.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

using JXBaseModelComponentMoveRow = JXAttributeRow<JXBaseModelComponentMove>;

// "Collision Shape" fills a member inherited from the base class. No row gives a default; the
// empty state of the two velocities cannot be said here and is set in the constructor.
constinit const JXBaseModelComponentMoveRow JXBaseModelComponentMove::kAttributes[] = {
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_collisionShape>("Collision Shape"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_animation>("Animation"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_sound>("Sound"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_activateOnRelease>("Activate On Release"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_forcedSwitchButton>("Forced Switch Button"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_linearVelocity>("Linear Velocity"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_angularVelocity>("Angular Velocity"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_mathematicalOperation>("Mathematical Operation"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_event>("Event"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_affectedAsset>("Affected asset"),
    JXBaseModelComponentMoveRow::of<&JXBaseModelComponentMove::m_timeout>("Timeout"),
};

JXBaseModelComponentMove::JXBaseModelComponentMove(const std::string& name)
    : JXModelComponentOwnPolygon(name)
{
    createAttributes(*this, kAttributes);
    // The members can be used without a null check because createAttributes has just filled them.
    // Each velocity is first allowed to be empty and then made empty.
    m_linearVelocity->setCanBeEmpty(true, true);
    m_linearVelocity->setEmpty(true, true);
    m_angularVelocity->setCanBeEmpty(true, true);
    m_angularVelocity->setEmpty(true);
    startWithOwnPolygon();
}

JXBaseModelComponentMove::JXBaseModelComponentMove(const JXBaseModelComponentMove& source)
    : JXModelComponentOwnPolygon(source)
{
    // The empty flags are not set again here, since that would wipe velocities the source had set.
    bindAttributes(*this, kAttributes);
}

std::int32_t JXBaseModelComponentMove::getAffectedAssetId() const { return parseLeadingInt(attributeValue(m_affectedAsset)); }
fw::Vec2 JXBaseModelComponentMove::getLinearVelocity() const { return attributeValue(m_linearVelocity); }
float JXBaseModelComponentMove::getAngularVelocity() const { return attributeValue(m_angularVelocity); }

// False for a null member too, so an unbound attribute counts as no angular velocity.
bool JXBaseModelComponentMove::hasAngularVelocity() const { return m_angularVelocity && !m_angularVelocity->isEmpty(); }

bool JXBaseModelComponentMove::hasLinearVelocityX() const
{
    // The empty mark of an axis counts only while the attribute may be empty at all. With
    // canBeEmpty false the axis counts as set even if isXEmpty is true; in a new model both are
    // true and the result is false.
    return m_linearVelocity && !(m_linearVelocity->canBeEmpty() && m_linearVelocity->isXEmpty());
}

bool JXBaseModelComponentMove::hasLinearVelocityY() const
{
    // Judged apart from X, so a move can set one axis and leave the other alone.
    return m_linearVelocity && !(m_linearVelocity->canBeEmpty() && m_linearVelocity->isYEmpty());
}
