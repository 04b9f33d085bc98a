/*
 * Defines the attributes of the 3D move and ties them to its members, by creation for a new model
 * and by binding for a copy. The movement itself is not calculated here.
 */
#include "JXModelComponentMove3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentMove3DRow = JXAttributeRow<JXModelComponentMove3D>;

// "Position" and "Rotation" are the only rows marked as inputs; "Force" starts at 10 and "Affected
// Direction" is given no starting value.
constinit const JXModelComponentMove3DRow JXModelComponentMove3D::kAttributes[] = {
    JXModelComponentMove3DRow::of<&JXModelComponentMove3D::m_force>("Force", 10.0f),
    JXModelComponentMove3DRow::of<&JXModelComponentMove3D::m_position>("Position").input(),
    JXModelComponentMove3DRow::of<&JXModelComponentMove3D::m_rotation>("Rotation").input(),
    JXModelComponentMove3DRow::of<&JXModelComponentMove3D::m_affectedDirection>("Affected Direction"),
};

JXModelComponentMove3D::JXModelComponentMove3D(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMove3D::JXModelComponentMove3D(const JXModelComponentMove3D& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
