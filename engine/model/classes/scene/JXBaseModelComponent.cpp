/*
 * Gives each component model its "Self" output port: a new model creates it from a one-row table,
 * a copy finds it again among the attributes JXModel copied.
 */
#include "JXBaseModelComponent.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using JXBaseModelComponentRow = JXAttributeRow<JXBaseModelComponent>;

constinit const JXBaseModelComponentRow JXBaseModelComponent::kAttributes[] = {
    JXBaseModelComponentRow::of<&JXBaseModelComponent::m_self>("Self").output(),
};

JXBaseModelComponent::JXBaseModelComponent(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponent::JXBaseModelComponent(const JXBaseModelComponent& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
}
