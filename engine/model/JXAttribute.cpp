#include "JXAttribute.h"

JXAttribute::JXAttribute(const std::string& name, JXModel* owner, int kind)
    : JXBaseAttribute(name, owner, kind)
{
}

JXAttribute::JXAttribute(const std::string& name, JXModel* owner, const JXAttribute& source)
    : JXBaseAttribute(name, owner, source)
{
}
