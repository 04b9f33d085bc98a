/*
 * Holds the modifiers of the logic zone together with the knowledge of which of them are filled
 * in. The constructor creates the attributes and then marks every modifier as empty, so a new
 * object changes nothing until a value is entered. Values and emptiness are read separately: the
 * get methods return numbers, the has methods say whether those numbers count. Code that applies a
 * modifier needs both.
 */
#include "JXBaseModelObjectLogic.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

namespace {

const std::string kLogicEmpty;

// An empty mark counts only on a point that is allowed to be empty. With canBeEmpty() false the
// axis is reported as filled even if isXEmpty() is true; a null point has no value.
bool hasX(const JXAttributePoint* point) { return point && !(point->canBeEmpty() && point->isXEmpty()); }
bool hasY(const JXAttributePoint* point) { return point && !(point->canBeEmpty() && point->isYEmpty()); }
// Unlike the point helpers, this one relies on isEmpty() alone and does not ask whether the
// attribute may be empty.
bool hasValue(const JXAttributeFloat* value) { return value && !value->isEmpty(); }

}  // namespace

using JXBaseModelObjectLogicRow = JXAttributeRow<JXBaseModelObjectLogic>;

constinit const JXBaseModelObjectLogicRow JXBaseModelObjectLogic::kAttributes[] = {
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_positionModifier>("Position Modifier"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_rotationModifier>("Rotation Modifier"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_scaleModifier>("Scale Modifier"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_linearVelocityModifier>("Linear Velocity Modifier"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_angularVelocityModifier>("Angular Velocity Modifier"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_affectedAsset>("Affected asset"),
    JXBaseModelObjectLogicRow::of<&JXBaseModelObjectLogic::m_affectOperation>("Affect operation"),
};

JXBaseModelObjectLogic::JXBaseModelObjectLogic(const std::string& name)
    : JXModelObjectAsset(name)
{
    createAttributes(*this, kAttributes);
    // These loops use the pointers without a null check, so they must stay after
    // createAttributes(), which fills them in.
    for (JXAttributePoint* point : {m_positionModifier, m_scaleModifier, m_linearVelocityModifier}) {
        // Without this permission hasX() and hasY() would ignore the empty marks set next and
        // report both axes as filled.
        point->setCanBeEmpty(true, true);
        point->setEmpty(true, true);
    }
    for (JXAttributeFloat* value : {m_rotationModifier, m_angularVelocityModifier}) {
        value->setCanBeEmpty(true, true);
        value->setEmpty(true);
    }
}

JXBaseModelObjectLogic::JXBaseModelObjectLogic(const JXBaseModelObjectLogic& source)
    : JXModelObjectAsset(source)
{
    // The empty marks are not set again here, as that would blank modifiers the source had filled
    // in.
    bindAttributes(*this, kAttributes);
}

fw::Vec2 JXBaseModelObjectLogic::getPositionModifier() const
{
    // A zero vector does not mean "not set": with "kReplace" a stored 0 is a real target, whereas
    // an empty axis must be left alone. Ask hasPositionModifierX() and hasPositionModifierY()
    // first.
    return m_positionModifier ? m_positionModifier->getValue() : fw::Vec2();
}
float JXBaseModelObjectLogic::getRotationModifier() const { return m_rotationModifier ? m_rotationModifier->getValue() : 0.0f; }
fw::Vec2 JXBaseModelObjectLogic::getScaleModifier() const { return m_scaleModifier ? m_scaleModifier->getValue() : fw::Vec2(); }
fw::Vec2 JXBaseModelObjectLogic::getLinearVelocityModifier() const
{
    return m_linearVelocityModifier ? m_linearVelocityModifier->getValue() : fw::Vec2();
}
float JXBaseModelObjectLogic::getAngularVelocityModifier() const
{
    return m_angularVelocityModifier ? m_angularVelocityModifier->getValue() : 0.0f;
}
const std::string& JXBaseModelObjectLogic::getAffectOperation() const
{
    return m_affectOperation ? m_affectOperation->getValue() : kLogicEmpty;
}
int JXBaseModelObjectLogic::getAffectedAssetId() const
{
    return m_affectedAsset ? parseLeadingInt(m_affectedAsset->getValue()) : 0;
}

bool JXBaseModelObjectLogic::hasPositionModifierX() const { return hasX(m_positionModifier); }
bool JXBaseModelObjectLogic::hasPositionModifierY() const { return hasY(m_positionModifier); }
bool JXBaseModelObjectLogic::hasRotationModifier() const { return hasValue(m_rotationModifier); }
bool JXBaseModelObjectLogic::hasScaleModifierX() const { return hasX(m_scaleModifier); }
bool JXBaseModelObjectLogic::hasScaleModifierY() const { return hasY(m_scaleModifier); }
bool JXBaseModelObjectLogic::hasLinearVelocityModifier() const
{
    // With X empty and Y at 5 this is true, so a caller still has to check each axis before using
    // it.
    return hasX(m_linearVelocityModifier) || hasY(m_linearVelocityModifier);
}
bool JXBaseModelObjectLogic::hasLinearVelocityModifierX() const { return hasX(m_linearVelocityModifier); }
bool JXBaseModelObjectLogic::hasLinearVelocityModifierY() const { return hasY(m_linearVelocityModifier); }
bool JXBaseModelObjectLogic::hasAngularVelocityModifier() const { return hasValue(m_angularVelocityModifier); }
