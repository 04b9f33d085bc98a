#include "JXModelLinker.h"

#include "JXBaseAttribute.h"
#include "JXModelObject.h"

#include <unordered_set>

namespace {

// The linker owning the attribute; empty when the owner is not exactly a linker or is gone.
std::shared_ptr<JXModelLinker> owningLinker(const JXBaseAttribute* attribute)
{
    JXModel* owner = attribute->getModel();
    return owner ? modelCastExact<JXModelLinker>(owner->getSelf()) : nullptr;
}

}  // namespace

std::vector<std::shared_ptr<JXModelLinker>> JXModelLinker::collectLinkers(const std::shared_ptr<JXModel>& model, bool recursive)
{
    std::unordered_set<std::shared_ptr<JXModelLinker>> linkers;
    if (!recursive) {
        if (model) {
            for (const JXBaseAttribute* attribute : model->getReferencingAttributes()) {
                if (auto linker = owningLinker(attribute)) {
                    linkers.insert(std::move(linker));
                }
            }
        }
        return {linkers.begin(), linkers.end()};
    }

    // Depth first over an explicit stack, visiting object A before object B: a long chain of
    // linked objects must not exhaust the call stack.
    std::unordered_set<std::shared_ptr<JXModel>> visited;
    std::vector<std::shared_ptr<JXModel>> pending{model};
    while (!pending.empty()) {
        std::shared_ptr<JXModel> current = std::move(pending.back());
        pending.pop_back();
        if (!current || !visited.insert(current).second) {
            continue;
        }
        // A snapshot: the list belongs to the model and must not change under the walk.
        const std::vector<JXBaseAttribute*> referencing = current->getReferencingAttributes();
        std::vector<std::shared_ptr<JXModel>> next;
        for (const JXBaseAttribute* attribute : referencing) {
            auto linker = owningLinker(attribute);
            if (!linker || !linkers.insert(linker).second) {
                continue;
            }
            next.push_back(linker->getObjectA());
            next.push_back(linker->getObjectB());
        }
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
    return {linkers.begin(), linkers.end()};
}
