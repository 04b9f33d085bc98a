/*
 * Holds the settings and output ports of a touch joystick. Both constructors work from one table,
 * which links the member pointers to saved names; the getters cover the three settings, while the
 * class has none for the two outputs.
 */
#include "JXModelComponentJoystick.h"

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentJoystickRow = JXAttributeRow<JXModelComponentJoystick>;

// A scale of (1, 1) leaves an axis value as it is when multiplied. "Offest" must match the saved
// data, so the key and m_offset differ in spelling.
constinit const JXModelComponentJoystickRow JXModelComponentJoystick::kAttributes[] = {
    JXModelComponentJoystickRow::of<&JXModelComponentJoystick::m_x>("X").output(),
    JXModelComponentJoystickRow::of<&JXModelComponentJoystick::m_y>("Y").output(),
    JXModelComponentJoystickRow::of<&JXModelComponentJoystick::m_scale>("Scale", fw::Vec2(1.0f, 1.0f)),
    JXModelComponentJoystickRow::of<&JXModelComponentJoystick::m_offset>("Offest"),
    JXModelComponentJoystickRow::of<&JXModelComponentJoystick::m_controlStyle>("Control Style"),
};

JXModelComponentJoystick::JXModelComponentJoystick(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentJoystick::JXModelComponentJoystick(const JXModelComponentJoystick& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec2 JXModelComponentJoystick::getScale() const { return attributeValue(m_scale); }
fw::Vec2 JXModelComponentJoystick::getOffset() const { return attributeValue(m_offset); }
std::string JXModelComponentJoystick::getControlStyle() const { return attributeValue(m_controlStyle); }
