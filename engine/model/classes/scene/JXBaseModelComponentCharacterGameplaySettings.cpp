/*
 * Builds and reads the tuning values of a 2D character from one static table. The named
 * constructor creates an attribute for each row and stores it in that row's member; the copying
 * constructor lets the base copy the attributes first and then points the members at those copies.
 * The getters read through the members with attributeValue, so a member left null by a copy needs
 * no check of its own. Five of the sixteen values have a getter here.
 */
#include "JXBaseModelComponentCharacterGameplaySettings.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"

using JXBaseModelComponentCharacterGameplaySettingsRow = JXAttributeRow<JXBaseModelComponentCharacterGameplaySettings>;

// Row order is creation order, so the place of a new row decides where its attribute stands in the
// list. The name is also the key by which a copy finds its member again. Rows without a second
// argument give no default of their own; with one, a new model starts at, for example, Max Speed
// (27, 0) and Ground Threshold 0.01.
constinit const JXBaseModelComponentCharacterGameplaySettingsRow JXBaseModelComponentCharacterGameplaySettings::kAttributes[] = {
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_maxSpeed>("Max Speed", fw::Vec2(27.0f, 0.0f)),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_bounceForce>("Bounce Force", fw::Vec2(0.0f, 50.0f)),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_jumpForce>("Jump Force"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_jumpTimeout>("Jump Timeout", 0.25f),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_jumpCounter>("Jump Counter"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_groundThreshold>("Ground Threshold", 0.01f),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_jumpFromGround>("Jump From Ground"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_leftLeanForce>("Left Lean Force"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_rightLeanForce>("Right Lean Force"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_platformFriction>("Platform Friction"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_rotationDrag>("Rotation Drag", 1.0f),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_airDrag>("Air Drag", fw::Vec2(1.0f, 1.0f)),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_directMovement>("Direct Movement"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_forcedMovement>("Forced Movement", true),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_fixedRotation>("Fixed Rotation"),
    JXBaseModelComponentCharacterGameplaySettingsRow::of<&JXBaseModelComponentCharacterGameplaySettings::m_imageDirection>("Image Direction"),
};

JXBaseModelComponentCharacterGameplaySettings::JXBaseModelComponentCharacterGameplaySettings(const std::string& name)
    : JXModelComponent(name)
{
    // The base constructor has run by now, so "Self" already stands in the list before these
    // attributes.
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentCharacterGameplaySettings::JXBaseModelComponentCharacterGameplaySettings(
    const JXBaseModelComponentCharacterGameplaySettings& source)
    : JXModelComponent(source)
{
    // The members start as null and are not taken from the source, whose pointers lead to the
    // source's own attributes. Binding by name and class sets them to this model's copies.
    bindAttributes(*this, kAttributes);
}

// A new model gives (27, 0). The table default plays no part when the member is null: the result
// is then the default Vec2.
fw::Vec2 JXBaseModelComponentCharacterGameplaySettings::getMaxSpeed() const { return attributeValue(m_maxSpeed); }
fw::Vec2 JXBaseModelComponentCharacterGameplaySettings::getJumpForce() const { return attributeValue(m_jumpForce); }
float JXBaseModelComponentCharacterGameplaySettings::getGroundThreshold() const { return attributeValue(m_groundThreshold); }
float JXBaseModelComponentCharacterGameplaySettings::getLeftLeanForce() const { return attributeValue(m_leftLeanForce); }
// False also when the attribute could not be bound, which callers cannot tell from a stored false.
bool JXBaseModelComponentCharacterGameplaySettings::isJumpFromGround() const { return attributeValue(m_jumpFromGround); }
