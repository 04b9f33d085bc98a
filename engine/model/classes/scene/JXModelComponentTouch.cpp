/*
 * Sets up the touch node's switch and its two output ports from one table, by creation in a new
 * node and by binding in a copy. Only the switch is read here; the outputs have no getter.
 */
#include "JXModelComponentTouch.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using JXModelComponentTouchRow = JXAttributeRow<JXModelComponentTouch>;

constinit const JXModelComponentTouchRow JXModelComponentTouch::kAttributes[] = {
    JXModelComponentTouchRow::of<&JXModelComponentTouch::m_enabled>("Enabled").input(),
    JXModelComponentTouchRow::of<&JXModelComponentTouch::m_pressed>("Pressed").output(),
    JXModelComponentTouchRow::of<&JXModelComponentTouch::m_released>("Released").output(),
};

JXModelComponentTouch::JXModelComponentTouch(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentTouch::JXModelComponentTouch(const JXModelComponentTouch& source)
    : JXModelComponent(source)
{
    // The base copy has to come first, as binding looks for attributes already on this model.
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentTouch::isEnabled() const { return attributeValue(m_enabled); }
