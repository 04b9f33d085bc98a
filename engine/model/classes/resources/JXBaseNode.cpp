/*
 * Saves and restores a graph node whose set of output ports varies from node to node. Packing
 * writes the attribute count beside the connections. Unpacking compares it with the node's own
 * count and, when they differ, rebuilds the missing output ports from the stored names before the
 * base class reads the map. Ports made this way have the output connection type, which is how
 * isFixedPort tells them from the rest.
 */
#include "JXBaseNode.h"

#include "JXAttribute.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelScreen.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <vector>

namespace {
// Used for collecting, writing, reading and skipping the key; another text would no longer match
// the count in data already saved.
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
    map.putUInt(kAttributesCount, static_cast<std::uint32_t>(attributeCount()));
}

void JXBaseNode::unpackConnections(const JXMessagePackMap& map)
{
    std::uint32_t storedCount = 0;
    map.getUInt(kAttributesCount, storedCount);
    // Equal counts skip the search altogether. A stored 5 against 3 attributes starts it, but the
    // number itself does not limit how many ports are made.
    if (storedCount != attributeCount()) {
        // The reading map does not keep the stored order: ports are made in key id order.
        std::vector<std::int32_t> keyIds;
        for (const auto& entry : map.getEntries()) {
            keyIds.push_back(entry.first);
        }
        std::sort(keyIds.begin(), keyIds.end());
        // Sorting by key id makes the order in which ports are created repeatable for the same
        // ids.
        for (std::int32_t keyId : keyIds) {
            std::string name;
            try {
                name = JXKeyTable::getKeyName(keyId);
            } catch (const std::out_of_range&) {
                continue;  // a key id the table does not hold names no port
            }
            // The first test keeps existing attributes from being made twice; the other names are
            // the node's own data, not ports.
            if (hasAttribute(name) || name == "id" || name == kAttributesCount || name == "children") {
                continue;
            }
            JXMessagePackMap links;
            map.getMap(name, links);
            std::uint32_t linkedModelId = 0;
            // An entry without a linked model, or with model id 0, makes no port, so unconnected
            // outputs are not restored here.
            if (links.isEmpty() || !links.getUInt("connectedModelId", linkedModelId) || linkedModelId == 0) {
                continue;
            }
            auto* port = new JXAttribute(name, this);
            // Set before the links are read, so the port is already an output when it unpacks
            // them.
            port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
            port->unpackConnections(links);
        }
    }
    // Runs last so that the base class finds the new ports in place.
    JXModel::unpackConnections(map);
}

bool JXBaseNode::isFixedPort(const JXBaseAttribute* attribute) const
{
    assert(attribute);
    return attribute->getConnectionType() != JXBaseAttribute::kConnectionOutput;
}

std::shared_ptr<JXModelScreen> JXBaseNode::getScreen() const { return getFirstChildKindOf<JXModelScreen>(); }
