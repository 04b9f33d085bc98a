#include "JXModelComponentMove3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using Row = JXAttributeRow<JXModelComponentMove3D>;

constinit const Row JXModelComponentMove3D::kAttributes[] = {
    Row::of<&JXModelComponentMove3D::m_force>("Force", 10.0f),
    Row::of<&JXModelComponentMove3D::m_position>("Position").input(),
    Row::of<&JXModelComponentMove3D::m_rotation>("Rotation").input(),
    Row::of<&JXModelComponentMove3D::m_affectedDirection>("Affected Direction"),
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
