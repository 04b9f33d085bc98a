#include "JXModelComponentLevelPath.h"

#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using Row = JXAttributeRow<JXModelComponentLevelPath>;

constinit const Row JXModelComponentLevelPath::kAttributes[] = {
    Row::of<&JXModelComponentLevelPath::m_position>("Position").input(),
    Row::of<&JXModelComponentLevelPath::m_rotation>("Rotation").input(),
    Row::of<&JXModelComponentLevelPath::m_positionOut>("Position Out").output(),
    Row::of<&JXModelComponentLevelPath::m_rotationOut>("Rotation Out").output(),
};

JXModelComponentLevelPath::JXModelComponentLevelPath(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentLevelPath::JXModelComponentLevelPath(const JXModelComponentLevelPath& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
