/*
 * Gives the linker its single input, "Object", which has no starting value in the table. A new
 * model creates the attribute, and a copy binds its member to the one it already has.
 */
#include "JXModelComponentLinker.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using JXModelComponentLinkerRow = JXAttributeRow<JXModelComponentLinker>;

constinit const JXModelComponentLinkerRow JXModelComponentLinker::kAttributes[] = {
    JXModelComponentLinkerRow::of<&JXModelComponentLinker::m_object>("Object").input(),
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
