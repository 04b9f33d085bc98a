#include "JXModelComponentLinker.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentLinker>;

constinit const Row JXModelComponentLinker::kAttributes[] = {
    Row::of<&JXModelComponentLinker::m_object>("Object").input(),
};

JXModelComponentLinker::JXModelComponentLinker(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentLinker::JXModelComponentLinker(const JXModelComponentLinker& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
