/*
 * Defines the button choice and the two output ports of the mouse button component, and turns the
 * stored choice into a number. Mouse events are not handled here.
 */
#include "JXModelComponentMouseButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentMouseButtonRow = JXAttributeRow<JXModelComponentMouseButton>;

constinit const JXModelComponentMouseButtonRow JXModelComponentMouseButton::kAttributes[] = {
    JXModelComponentMouseButtonRow::of<&JXModelComponentMouseButton::m_mouseButtons>("Mouse Buttons"),
    JXModelComponentMouseButtonRow::of<&JXModelComponentMouseButton::m_pressed>("Pressed").output(),
    JXModelComponentMouseButtonRow::of<&JXModelComponentMouseButton::m_released>("Released").output(),
};

JXModelComponentMouseButton::JXModelComponentMouseButton(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMouseButton::JXModelComponentMouseButton(const JXModelComponentMouseButton& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// The number is parsed again on each call, so a changed choice shows at once; "2 abc" gives 2.
int JXModelComponentMouseButton::getMouseButton() const { return leadingDecimal(attributeValue(m_mouseButtons)); }
