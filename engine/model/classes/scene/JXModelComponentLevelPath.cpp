/*
 * Defines the four attributes of the path component and ties them to its members, by creating them
 * for a new model and by binding existing ones for a copy. The path calculation itself is not done
 * here; this class only holds the ports.
 */
#include "JXModelComponentLevelPath.h"

#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentLevelPathRow = JXAttributeRow<JXModelComponentLevelPath>;

constinit const JXModelComponentLevelPathRow JXModelComponentLevelPath::kAttributes[] = {
    JXModelComponentLevelPathRow::of<&JXModelComponentLevelPath::m_position>("Position").input(),
    JXModelComponentLevelPathRow::of<&JXModelComponentLevelPath::m_rotation>("Rotation").input(),
    JXModelComponentLevelPathRow::of<&JXModelComponentLevelPath::m_positionOut>("Position Out").output(),
    JXModelComponentLevelPathRow::of<&JXModelComponentLevelPath::m_rotationOut>("Rotation Out").output(),
};

JXModelComponentLevelPath::JXModelComponentLevelPath(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentLevelPath::JXModelComponentLevelPath(const JXModelComponentLevelPath& source)
    : JXModelComponent(source)
{
    // Binding must follow the base copy, because the members of this class are still null at that
    // point.
    bindAttributes(*this, kAttributes);
}
