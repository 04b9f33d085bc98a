#include "JXModelComponentShape.h"

#include "JXAttributeBool.h"
#include "JXAttributeMesh.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using Row = JXAttributeRow<JXModelComponentShape>;

constinit const Row JXModelComponentShape::kAttributes[] = {
    Row::of<&JXModelComponentShape::m_collisionShape>("Collision Shape"),
    Row::of<&JXModelComponentShape::m_collisionMesh>("Collision Mesh"),
    Row::of<&JXModelComponentShape::m_position>("Position"),
    Row::of<&JXModelComponentShape::m_rotation>("Rotation"),
    Row::of<&JXModelComponentShape::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
    Row::of<&JXModelComponentShape::m_shapeAlwaysVisible>("Shape Always Visible"),
};

JXModelComponentShape::JXModelComponentShape(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentShape::JXModelComponentShape(const JXModelComponentShape& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Vec3 JXModelComponentShape::getScale() const { return attributeValue(m_scale); }
