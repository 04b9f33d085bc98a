#include "JXModelEntity.h"

JXModelEntity::JXModelEntity(const std::string& name)
    : JXModelCompound(name)
{
}

JXModelEntity::JXModelEntity(const JXModelEntity& source)
    : JXModelCompound(source)
{
}
