/*
 * Creates the motor's attributes for a new model, binds them again in a copy, and turns the text
 * of "Affected asset" into an asset id.
 */
#include "JXBaseModelComponentMotor.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

using JXBaseModelComponentMotorRow = JXAttributeRow<JXBaseModelComponentMotor>;

// Both multipliers start at 1, so multiplying a velocity by them leaves it unchanged until they
// are edited.
constinit const JXBaseModelComponentMotorRow JXBaseModelComponentMotor::kAttributes[] = {
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_linearVelocity>("Linear Velocity"),
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_angularVelocity>("Angular Velocity"),
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_event>("Event"),
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_linearMultiplier>("Linear Multiplier", fw::Vec2(1.0f, 1.0f)),
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_angularMultiplier>("Angular Multiplier", 1.0f),
    JXBaseModelComponentMotorRow::of<&JXBaseModelComponentMotor::m_affectedAsset>("Affected asset"),
};

JXBaseModelComponentMotor::JXBaseModelComponentMotor(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentMotor::JXBaseModelComponentMotor(const JXBaseModelComponentMotor& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// The text is parsed at each call and not cached. An unbound member reads as an empty text and so
// gives 0, the same result as a text that does not begin with a number.
std::int32_t JXBaseModelComponentMotor::getAffectedAssetId() const { return parseLeadingInt(attributeValue(m_affectedAsset)); }
