#include "JXBaseModelComponent.h"

#include "JXAttribute.h"

JXBaseModelComponent::JXBaseModelComponent(const std::string& name)
    : JXModel(name)
{
    m_self = new JXAttribute("Self", this);
    m_self->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
}

JXBaseModelComponent::JXBaseModelComponent(const JXBaseModelComponent& source)
    : JXModel(source)
    , m_self(getAttribute("Self"))
{
}
