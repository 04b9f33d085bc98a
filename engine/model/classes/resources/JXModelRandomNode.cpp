/*
 * Resolves a random node by drawing one linked output and passing its target to the screen opener.
 * The outputs come from the attribute table and from names in the data, and getNextModel finds
 * both kinds by walking the attributes, not through stored pointers. If the opener goes on to
 * resolve another random node, getNextModel is entered again, and the shared chainLength bounds
 * that nesting.
 */
#include "JXModelRandomNode.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXMessagePackMap.h"
#include "JXScreenFlowLink.h"
#include "JXScreenOpener.h"

#include "base/RandomHelper.h"

#include <random>
#include <vector>

namespace {

constexpr const char* kOutputNames = "outputNames";

// Random nodes being resolved right now, outermost first counted. Main thread only.
int chainLength = 0;

// Counts one more node of the chain for as long as it resolves, also when the opener throws.
class ChainLink {
public:
    ChainLink() { ++chainLength; }
    ~ChainLink() { --chainLength; }
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;
};

}  // namespace

using JXModelRandomNodeRow = JXAttributeRow<JXModelRandomNode>;

// Every random node has these outputs; the data may add more (addOutput).
constinit const JXModelRandomNodeRow JXModelRandomNode::kAttributes[] = {
    JXModelRandomNodeRow::named<JXAttribute>("Out 1").output().singleLink(),
    JXModelRandomNodeRow::named<JXAttribute>("Out 2").output().singleLink(),
    JXModelRandomNodeRow::named<JXAttribute>("Out 3").output().singleLink(),
};

JXModelRandomNode::JXModelRandomNode(const std::string& name)
    : JXModelNode(name)
{
    createAttributes(*this, kAttributes);
}

void JXModelRandomNode::addOutput(const std::string& name)
{
    auto* port = new JXAttribute(name, this);
    // The connection type is what makes getNextModel consider this port; no other record of added
    // outputs is kept.
    port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    port->setSeveralLinks(false);
}

void JXModelRandomNode::collectKeys() const
{
    JXModelNode::collectKeys();
    JXMessagePackMap::collectKey(kOutputNames);
}

void JXModelRandomNode::unpack(const JXMessagePackMap& map)
{
    // The ports must exist before the base reads the attributes, so the names are handled first.
    // Names the node already has, such as "Out 1", are skipped.
    std::vector<std::string> names;
    map.getStringList(kOutputNames, names);
    for (const std::string& name : names) {
        if (!hasAttribute(name)) {
            addOutput(name);
        }
    }
    JXModelNode::unpack(map);
}

std::shared_ptr<JXModel> JXModelRandomNode::getNextModel()
{
    // The count covers the nodes still waiting for their opener: 64 may be nested, and the next
    // call finds 64 here and stops.
    if (chainLength >= kMaxChainLength) {
        debugLog("[JXModelRandomNode] %s: more than %d random nodes in a row, their outputs lead around in a loop; no target",
                 getName().c_str(), kMaxChainLength);
        return {};
    }
    std::vector<const JXBaseAttribute*> linked;
    for (const JXBaseAttribute* attribute : getAttributes()) {
        // The input "Load" and outputs without a usable first link are left out, so they take no
        // share of the draw.
        if (attribute->getConnectionType() == JXBaseAttribute::kConnectionOutput && !attribute->getLinks().empty() &&
            attribute->getLinks().front()) {
            linked.push_back(attribute);
        }
    }
    if (linked.empty()) {
        return {};
    }
    std::size_t index = 0;
    if (linked.size() > 1) {
        // Both bounds are inclusive. With three linked outputs the index is 0, 1 or 2, each
        // equally likely; the early return above keeps size() - 1 from wrapping on an empty list.
        std::uniform_int_distribution<std::size_t> draw(0, linked.size() - 1);
        index = draw(fw::RandomHelper::getEngine());
    }
    const std::shared_ptr<JXModel> target = followFirstLink(linked[index]);
    JXScreenOpener* opener = JXScreenOpener::getInstalled();
    if (!opener) {
        return target;
    }
    // Counted only around the opener call, the one step here that can lead into another random
    // node; the destructor lowers the count after the result is made.
    ChainLink link;
    return opener->openScreen(target);
}
