#include "JXBaseModelComponentGroup.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Each source child with its copy, in child order, found by the source child itself (not its
// id: ids of unregistered models may repeat).
struct CopyTable {
    std::vector<std::pair<std::shared_ptr<JXModel>, std::shared_ptr<JXModel>>> pairs;
    std::unordered_map<const JXModel*, std::size_t> indexOfSource;

    const JXModel* copyOf(const JXModel* source) const
    {
        auto found = indexOfSource.find(source);
        return found == indexOfSource.end() ? nullptr : pairs[found->second].second.get();
    }
    bool isSource(const JXModel* model) const { return indexOfSource.count(model) != 0; }
};

// An output port of the copy that the attribute copy linked to an input of a source child now
// links to the same input of that child's copy.
void rewireOutputs(const CopyTable& table)
{
    for (const auto& [source, copy] : table.pairs) {
        for (JXBaseAttribute* output : source->getAttributes()) {
            if (output->getConnectionType() != JXBaseAttribute::kConnectionOutput) {
                continue;
            }
            JXBaseAttribute* copiedOutput = copy->getAttribute(output->getName());
            // A snapshot: the source's links change as the copy's are moved.
            const std::vector<JXBaseAttribute*> links = output->getLinks();
            for (JXBaseAttribute* input : links) {
                const JXModel* inputCopy = table.copyOf(input->getModel());
                if (!inputCopy || !copiedOutput) {
                    continue;
                }
                copiedOutput->disconnect(input, true);
                copiedOutput->connect(inputCopy->getAttribute(input->getName()), true);
            }
        }
    }
}

// An input port of a copy keeps no link to an output of a source child.
void dropInheritedInputLinks(const CopyTable& table)
{
    for (const auto& entry : table.pairs) {
        for (JXBaseAttribute* input : entry.second->getAttributes()) {
            if (input->getConnectionType() != JXBaseAttribute::kConnectionInput) {
                continue;
            }
            const std::vector<JXBaseAttribute*> links = input->getLinks();
            for (JXBaseAttribute* output : links) {
                if (table.isSource(output->getModel())) {
                    input->disconnect(output, true);
                }
            }
        }
    }
}

}  // namespace

void JXBaseModelComponentGroup::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    if (!deep) {
        JXModelComponent::copyChildren(source, deep, registerCopy, silent);
        return;
    }
    CopyTable table;
    // A snapshot: cloning may touch the source's graph through registration.
    const std::vector<std::shared_ptr<JXModel>> children = source.getChildren();
    for (const std::shared_ptr<JXModel>& child : children) {
        std::shared_ptr<JXModel> copy = child->clone(true, registerCopy);
        table.indexOfSource.emplace(child.get(), table.pairs.size());
        table.pairs.emplace_back(child, copy);
        addChild(copy, silent);
    }
    rewireOutputs(table);
    dropInheritedInputLinks(table);
}
