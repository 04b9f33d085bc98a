/*
 * Gives the component its single output, "Scroll", and ties it to the member. The attribute is
 * created for a new model and bound for a copy; no wheel event is read here.
 */
#include "JXModelComponentMouseScroll.h"

#include "JXAttributePoint.h"
#include "JXAttributeTable.h"

using JXModelComponentMouseScrollRow = JXAttributeRow<JXModelComponentMouseScroll>;

constinit const JXModelComponentMouseScrollRow JXModelComponentMouseScroll::kAttributes[] = {
    JXModelComponentMouseScrollRow::of<&JXModelComponentMouseScroll::m_scroll>("Scroll").output(),
};

JXModelComponentMouseScroll::JXModelComponentMouseScroll(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMouseScroll::JXModelComponentMouseScroll(const JXModelComponentMouseScroll& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
