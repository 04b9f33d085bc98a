/*
 * Declares the four attributes of a UI button through one table and reads back two of them. The
 * constructors differ in how they fill the pointers: a new model creates its attributes, while a
 * copy binds to those its base constructor copied. "Enabled" is marked as an input, "Pressed" and
 * "Released" as outputs.
 */
#include "JXBaseModelComponentUIButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXBaseModelComponentUIButtonRow = JXAttributeRow<JXBaseModelComponentUIButton>;

// constinit has the table built at compile time, so a model constructed during static
// initialisation already finds it complete.
constinit const JXBaseModelComponentUIButtonRow JXBaseModelComponentUIButton::kAttributes[] = {
    JXBaseModelComponentUIButtonRow::of<&JXBaseModelComponentUIButton::m_uiButtons>("UI Buttons"),
    JXBaseModelComponentUIButtonRow::of<&JXBaseModelComponentUIButton::m_enabled>("Enabled", true).input(),
    JXBaseModelComponentUIButtonRow::of<&JXBaseModelComponentUIButton::m_pressed>("Pressed").output(),
    JXBaseModelComponentUIButtonRow::of<&JXBaseModelComponentUIButton::m_released>("Released").output(),
};

JXBaseModelComponentUIButton::JXBaseModelComponentUIButton(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentUIButton::JXBaseModelComponentUIButton(const JXBaseModelComponentUIButton& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXBaseModelComponentUIButton::getUIButtons() const { return attributeValue(m_uiButtons); }
bool JXBaseModelComponentUIButton::isEnabled() const { return attributeValue(m_enabled); }
