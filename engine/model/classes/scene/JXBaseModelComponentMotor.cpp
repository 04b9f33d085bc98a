#include "JXBaseModelComponentMotor.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

using Row = JXAttributeRow<JXBaseModelComponentMotor>;
using Self = JXBaseModelComponentMotor;

constinit const Row JXBaseModelComponentMotor::kAttributes[] = {
    Row::of<&Self::m_linearVelocity>("Linear Velocity"),
    Row::of<&Self::m_angularVelocity>("Angular Velocity"),
    Row::of<&Self::m_event>("Event"),
    Row::of<&Self::m_linearMultiplier>("Linear Multiplier", fw::Vec2(1.0f, 1.0f)),
    Row::of<&Self::m_angularMultiplier>("Angular Multiplier", 1.0f),
    Row::of<&Self::m_affectedAsset>("Affected asset"),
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

std::int32_t JXBaseModelComponentMotor::getAffectedAssetId() const { return parseLeadingInt(attributeValue(m_affectedAsset)); }
