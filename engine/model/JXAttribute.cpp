/*
 * Builds the valueless attribute by forwarding a kind or a source to JXBaseAttribute.
 */
#include "JXAttribute.h"

JXAttribute::JXAttribute(std::string_view name, JXModel* owner, int kind)
    : JXBaseAttribute(name, owner, kind)
{
}

JXAttribute::JXAttribute(std::string_view name, JXModel* owner, const JXAttribute& source)
    : JXBaseAttribute(name, owner, source)
{
}
