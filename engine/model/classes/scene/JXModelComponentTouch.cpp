#include "JXModelComponentTouch.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentTouch>;

constinit const Row JXModelComponentTouch::kAttributes[] = {
    Row::of<&JXModelComponentTouch::m_enabled>("Enabled").input(),
    Row::of<&JXModelComponentTouch::m_pressed>("Pressed").output(),
    Row::of<&JXModelComponentTouch::m_released>("Released").output(),
};

JXModelComponentTouch::JXModelComponentTouch(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentTouch::JXModelComponentTouch(const JXModelComponentTouch& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentTouch::isEnabled() const { return attributeValue(m_enabled); }
