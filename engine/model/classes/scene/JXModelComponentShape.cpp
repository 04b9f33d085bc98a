/*
 * Builds the six collision-shape attributes from one table and reads the scale back. Physics and
 * collision models derive from this class, so its constructor runs before theirs and the shape
 * attributes are already in place when a derived constructor body adds its own.
 */
#include "JXModelComponentShape.h"

#include "JXAttributeBool.h"
#include "JXAttributeMesh.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentShapeRow = JXAttributeRow<JXModelComponentShape>;

// Only "Scale" passes a starting value: 1 on each axis keeps the shape at its own size, where 0
// would flatten it.
constinit const JXModelComponentShapeRow JXModelComponentShape::kAttributes[] = {
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_collisionShape>("Collision Shape"),
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_collisionMesh>("Collision Mesh"),
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_position>("Position"),
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_rotation>("Rotation"),
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelComponentShapeRow::of<&JXModelComponentShape::m_shapeAlwaysVisible>("Shape Always Visible"),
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
