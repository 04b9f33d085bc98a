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

using Row = JXAttributeRow<JXBaseModelComponentMove>;
using Self = JXBaseModelComponentMove;

constinit const Row JXBaseModelComponentMove::kAttributes[] = {
    Row::of<&Self::m_collisionShape>("Collision Shape"),
    Row::of<&Self::m_animation>("Animation"),
    Row::of<&Self::m_sound>("Sound"),
    Row::of<&Self::m_activateOnRelease>("Activate On Release"),
    Row::of<&Self::m_forcedSwitchButton>("Forced Switch Button"),
    Row::of<&Self::m_linearVelocity>("Linear Velocity"),
    Row::of<&Self::m_angularVelocity>("Angular Velocity"),
    Row::of<&Self::m_mathematicalOperation>("Mathematical Operation"),
    Row::of<&Self::m_event>("Event"),
    Row::of<&Self::m_affectedAsset>("Affected asset"),
    Row::of<&Self::m_timeout>("Timeout"),
};

JXBaseModelComponentMove::JXBaseModelComponentMove(const std::string& name)
    : JXModelComponentOwnPolygon(name)
{
    createAttributes(*this, kAttributes);
    m_linearVelocity->setCanBeEmpty(true, true);
    m_linearVelocity->setEmpty(true, true);
    m_angularVelocity->setCanBeEmpty(true, true);
    m_angularVelocity->setEmpty(true);
    startWithOwnPolygon();
}

JXBaseModelComponentMove::JXBaseModelComponentMove(const JXBaseModelComponentMove& source)
    : JXModelComponentOwnPolygon(source)
{
    bindAttributes(*this, kAttributes);
}

std::int32_t JXBaseModelComponentMove::getAffectedAssetId() const { return parseLeadingInt(attributeValue(m_affectedAsset)); }
fw::Vec2 JXBaseModelComponentMove::getLinearVelocity() const { return attributeValue(m_linearVelocity); }
float JXBaseModelComponentMove::getAngularVelocity() const { return attributeValue(m_angularVelocity); }

bool JXBaseModelComponentMove::hasAngularVelocity() const { return m_angularVelocity && !m_angularVelocity->isEmpty(); }

bool JXBaseModelComponentMove::hasLinearVelocityX() const
{
    return m_linearVelocity && !(m_linearVelocity->canBeEmpty() && m_linearVelocity->isXEmpty());
}

bool JXBaseModelComponentMove::hasLinearVelocityY() const
{
    return m_linearVelocity && !(m_linearVelocity->canBeEmpty() && m_linearVelocity->isYEmpty());
}
