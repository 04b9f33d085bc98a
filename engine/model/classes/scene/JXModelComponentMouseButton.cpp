#include "JXModelComponentMouseButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentMouseButton>;

constinit const Row JXModelComponentMouseButton::kAttributes[] = {
    Row::of<&JXModelComponentMouseButton::m_mouseButtons>("Mouse Buttons"),
    Row::of<&JXModelComponentMouseButton::m_pressed>("Pressed").output(),
    Row::of<&JXModelComponentMouseButton::m_released>("Released").output(),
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

int JXModelComponentMouseButton::getMouseButton() const { return leadingDecimal(attributeValue(m_mouseButtons)); }
