/*
 * Gives the component its single output, "Position", and ties it to the member. The attribute is
 * created for a new model and bound for a copy; no mouse event is read here.
 */
#include "JXModelComponentMouseMove.h"

#include "JXAttributePoint.h"
#include "JXAttributeTable.h"

using JXModelComponentMouseMoveRow = JXAttributeRow<JXModelComponentMouseMove>;

constinit const JXModelComponentMouseMoveRow JXModelComponentMouseMove::kAttributes[] = {
    JXModelComponentMouseMoveRow::of<&JXModelComponentMouseMove::m_position>("Position").output(),
};

JXModelComponentMouseMove::JXModelComponentMouseMove(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMouseMove::JXModelComponentMouseMove(const JXModelComponentMouseMove& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
