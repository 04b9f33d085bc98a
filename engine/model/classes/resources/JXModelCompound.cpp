#include "JXModelCompound.h"

JXModelCompound::JXModelCompound(const std::string& name)
    : JXModel(name)
{
}

JXModelCompound::JXModelCompound(const JXModelCompound& source)
    : JXModel(source)
{
}
