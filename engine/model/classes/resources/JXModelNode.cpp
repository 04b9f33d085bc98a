/*
 * Creates the "Load" port on a new node, while a copy binds m_load to the port that the compound's
 * copy constructor has already brought along.
 */
#include "JXModelNode.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using JXModelNodeRow = JXAttributeRow<JXModelNode>;

constinit const JXModelNodeRow JXModelNode::kAttributes[] = {
    JXModelNodeRow::of<&JXModelNode::m_load>("Load").input(),
};

JXModelNode::JXModelNode(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

JXModelNode::JXModelNode(const JXModelNode& source)
    : JXModelCompound(source)
{
    bindAttributes(*this, kAttributes);
}
