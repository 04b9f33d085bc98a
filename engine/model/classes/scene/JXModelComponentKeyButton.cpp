/*
 * Sets up two signal ports and a key setting from one table shared by both constructors, and
 * exposes the key code.
 */
#include "JXModelComponentKeyButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeKey.h"
#include "JXAttributeTable.h"

using JXModelComponentKeyButtonRow = JXAttributeRow<JXModelComponentKeyButton>;

constinit const JXModelComponentKeyButtonRow JXModelComponentKeyButton::kAttributes[] = {
    JXModelComponentKeyButtonRow::of<&JXModelComponentKeyButton::m_pressed>("Pressed").output(),
    JXModelComponentKeyButtonRow::of<&JXModelComponentKeyButton::m_released>("Released").output(),
    JXModelComponentKeyButtonRow::of<&JXModelComponentKeyButton::m_button>("Button"),
};

JXModelComponentKeyButton::JXModelComponentKeyButton(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentKeyButton::JXModelComponentKeyButton(const JXModelComponentKeyButton& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// No translation happens here: a stored 0x20 comes back as 32, and the caller must not take it for
// a framework key code.
std::int32_t JXModelComponentKeyButton::getButton() const { return attributeValue(m_button); }
