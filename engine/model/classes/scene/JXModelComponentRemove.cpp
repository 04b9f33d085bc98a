/*
 * Gives the remove node its one attribute, "Enabled", an input with no default in its row; a new
 * model creates it, while a copy binds its field to the attribute the base constructor copied.
 */
#include "JXModelComponentRemove.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using JXModelComponentRemoveRow = JXAttributeRow<JXModelComponentRemove>;

constinit const JXModelComponentRemoveRow JXModelComponentRemove::kAttributes[] = {
    JXModelComponentRemoveRow::of<&JXModelComponentRemove::m_enabled>("Enabled").input(),
};

JXModelComponentRemove::JXModelComponentRemove(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentRemove::JXModelComponentRemove(const JXModelComponentRemove& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
