/*
 * Sets up the one "Animation" attribute that the mapper takes its frames from: created for a new
 * model, looked up again for a copy.
 */
#include "JXModelComponentRotationMapper.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeTable.h"

using JXModelComponentRotationMapperRow = JXAttributeRow<JXModelComponentRotationMapper>;

constinit const JXModelComponentRotationMapperRow JXModelComponentRotationMapper::kAttributes[] = {
    JXModelComponentRotationMapperRow::of<&JXModelComponentRotationMapper::m_animation>("Animation"),
};

JXModelComponentRotationMapper::JXModelComponentRotationMapper(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentRotationMapper::JXModelComponentRotationMapper(const JXModelComponentRotationMapper& source)
    : JXModelComponent(source)
{
    // Without this step getAnimation() would return null in every copy, because the copy
    // constructor does not take over the field.
    bindAttributes(*this, kAttributes);
}
