#include "JXBaseModelComponentCharacterGameplaySettings.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXBaseModelComponentCharacterGameplaySettings>;
using Self = JXBaseModelComponentCharacterGameplaySettings;

constinit const Row JXBaseModelComponentCharacterGameplaySettings::kAttributes[] = {
    Row::of<&Self::m_maxSpeed>("Max Speed", fw::Vec2(27.0f, 0.0f)),
    Row::of<&Self::m_bounceForce>("Bounce Force", fw::Vec2(0.0f, 50.0f)),
    Row::of<&Self::m_jumpForce>("Jump Force"),
    Row::of<&Self::m_jumpTimeout>("Jump Timeout", 0.25f),
    Row::of<&Self::m_jumpCounter>("Jump Counter"),
    Row::of<&Self::m_groundThreshold>("Ground Threshold", 0.01f),
    Row::of<&Self::m_jumpFromGround>("Jump From Ground"),
    Row::of<&Self::m_leftLeanForce>("Left Lean Force"),
    Row::of<&Self::m_rightLeanForce>("Right Lean Force"),
    Row::of<&Self::m_platformFriction>("Platform Friction"),
    Row::of<&Self::m_rotationDrag>("Rotation Drag", 1.0f),
    Row::of<&Self::m_airDrag>("Air Drag", fw::Vec2(1.0f, 1.0f)),
    Row::of<&Self::m_directMovement>("Direct Movement"),
    Row::of<&Self::m_forcedMovement>("Forced Movement", true),
    Row::of<&Self::m_fixedRotation>("Fixed Rotation"),
    Row::of<&Self::m_imageDirection>("Image Direction"),
};

JXBaseModelComponentCharacterGameplaySettings::JXBaseModelComponentCharacterGameplaySettings(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentCharacterGameplaySettings::JXBaseModelComponentCharacterGameplaySettings(
    const JXBaseModelComponentCharacterGameplaySettings& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec2 JXBaseModelComponentCharacterGameplaySettings::getMaxSpeed() const { return attributeValue(m_maxSpeed); }
fw::Vec2 JXBaseModelComponentCharacterGameplaySettings::getJumpForce() const { return attributeValue(m_jumpForce); }
float JXBaseModelComponentCharacterGameplaySettings::getGroundThreshold() const { return attributeValue(m_groundThreshold); }
float JXBaseModelComponentCharacterGameplaySettings::getLeftLeanForce() const { return attributeValue(m_leftLeanForce); }
bool JXBaseModelComponentCharacterGameplaySettings::isJumpFromGround() const { return attributeValue(m_jumpFromGround); }
