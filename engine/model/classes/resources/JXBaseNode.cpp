#include "JXBaseNode.h"

#include "JXAttribute.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"
#include "JXKeyNames.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelScreen.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <vector>

namespace {
constexpr const char* kAttributesCount = "attributesCount";
}  // namespace

using JXBaseNodeRow = JXAttributeRow<JXBaseNode>;

constinit const JXBaseNodeRow JXBaseNode::kAttributes[] = {
    JXBaseNodeRow::of<&JXBaseNode::m_position>("Position"),
    JXBaseNodeRow::of<&JXBaseNode::m_load>("Load").input(),
};

JXBaseNode::JXBaseNode(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseNode::JXBaseNode(const JXBaseNode& source)
    : JXModel(source)
    , m_addedPorts(source.m_addedPorts)
{
    bindAttributes(*this, kAttributes);
}

void JXBaseNode::collectKeys() const
{
    JXModel::collectKeys();
    JXMessagePackMap::collectKey(kAttributesCount);
}

void JXBaseNode::packConnections(JXMessagePackMap& map) const
{
    JXModel::packConnections(map);
    for (const std::string& name : m_addedPorts) {
        packAddedPortLinks(name, map);
    }
    map.putUInt(kAttributesCount, static_cast<std::uint32_t>(attributeCount()));
}

// The load re-creates a port the class lacks only when its links hold a first target in the
// single-link form: that form is added to the list form the attribute writes itself.
void JXBaseNode::packAddedPortLinks(const std::string& name, JXMessagePackMap& map) const
{
    const JXBaseAttribute* port = getAttribute(name);
    if (!port || port->getConnectionType() != JXBaseAttribute::kConnectionOutput) {
        return;  // renamed, removed or turned into another kind of port since it was added
    }
    const auto first = std::find_if(port->getLinks().begin(), port->getLinks().end(),
                                    [](const JXBaseAttribute* partner) { return partner->getModel() != nullptr; });
    if (first == port->getLinks().end()) {
        return;
    }
    JXMessagePackMap links(map.getZone());
    port->packConnections(links);
    links.putUInt(jxkeys::kConnectedModelId.getName(), static_cast<std::uint32_t>((*first)->getModel()->getId()));
    links.putString(jxkeys::kAttributeName.getName(), (*first)->getName());
    map.putMap(name, links);
}

void JXBaseNode::unpackConnections(const JXMessagePackMap& map)
{
    std::uint32_t storedCount = 0;
    map.getUInt(kAttributesCount, storedCount);
    if (storedCount != attributeCount()) {
        // The reading map does not keep the stored order: ports are made in key id order.
        std::vector<std::int32_t> keyIds;
        for (const auto& entry : map.getEntries()) {
            keyIds.push_back(entry.first);
        }
        std::sort(keyIds.begin(), keyIds.end());
        for (std::int32_t keyId : keyIds) {
            std::string name;
            try {
                name = JXKeyTable::getKeyName(keyId);
            } catch (const std::out_of_range&) {
                continue;  // a key id the table does not hold names no port
            }
            if (hasAttribute(name) || name == "id" || name == kAttributesCount || name == "children") {
                continue;
            }
            JXMessagePackMap links;
            map.getMap(name, links);
            std::uint32_t linkedModelId = 0;
            if (links.isEmpty() || !links.getUInt("connectedModelId", linkedModelId) || linkedModelId == 0) {
                continue;
            }
            addOutputPort(name)->unpackConnections(links);
        }
    }
    JXModel::unpackConnections(map);
}

JXBaseAttribute* JXBaseNode::addOutputPort(const std::string& name)
{
    assert(!hasAttribute(name));
    auto* port = new JXAttribute(name, this);
    port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    m_addedPorts.push_back(name);
    return port;
}

bool JXBaseNode::isFixedPort(const JXBaseAttribute* attribute) const
{
    assert(attribute);
    return attribute->getConnectionType() != JXBaseAttribute::kConnectionOutput;
}

std::shared_ptr<JXModelScreen> JXBaseNode::getScreen() const { return getFirstChildKindOf<JXModelScreen>(); }
