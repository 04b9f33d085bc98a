#include "JXModelNode.h"

#include "JXAttribute.h"

JXModelNode::JXModelNode(const std::string& name)
    : JXModelCompound(name)
{
    m_load = new JXAttribute("Load", this);
    m_load->setConnectionType(JXBaseAttribute::kConnectionInput, true);
}

JXModelNode::JXModelNode(const JXModelNode& source)
    : JXModelCompound(source)
    , m_load(getAttribute("Load"))
{
}
