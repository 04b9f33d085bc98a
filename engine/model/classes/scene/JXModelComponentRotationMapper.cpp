#include "JXModelComponentRotationMapper.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentRotationMapper>;

constinit const Row JXModelComponentRotationMapper::kAttributes[] = {
    Row::of<&JXModelComponentRotationMapper::m_animation>("Animation"),
};

JXModelComponentRotationMapper::JXModelComponentRotationMapper(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentRotationMapper::JXModelComponentRotationMapper(const JXModelComponentRotationMapper& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
