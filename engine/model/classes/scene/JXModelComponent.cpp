/*
 * Passes the name, or the model being copied, to JXModel.
 */
#include "JXModelComponent.h"

JXModelComponent::JXModelComponent(const std::string& name)
    : JXModel(name)
{
}

JXModelComponent::JXModelComponent(const JXModelComponent& source)
    : JXModel(source)
{
}
