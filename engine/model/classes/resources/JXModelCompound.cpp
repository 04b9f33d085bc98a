/*
 * Passes construction and copying on to the base; this class adds no state.
 */
#include "JXModelCompound.h"

JXModelCompound::JXModelCompound(const std::string& name)
    : JXBaseModelCompound(name)
{
}

JXModelCompound::JXModelCompound(const JXModelCompound& source)
    : JXBaseModelCompound(source)
{
}
