#include "JXModelSubScene.h"

#include "JXAllModelClasses.h"
#include "JXModelController.h"
#include "JXModelSkeleton.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace {

// Calls visit for the root entity asset, then for the entity assets below it (exact class, as
// children of entity assets), depth first in child order, each entity once.
void forEachEntityAsset(const std::shared_ptr<JXModelEntityAsset>& root,
                        const std::function<void(const std::shared_ptr<JXModelEntityAsset>&)>& visit)
{
    std::unordered_set<const JXModel*> visited;
    std::vector<std::shared_ptr<JXModelEntityAsset>> pending{root};
    while (!pending.empty()) {
        std::shared_ptr<JXModelEntityAsset> entity = std::move(pending.back());
        pending.pop_back();
        if (!visited.insert(entity.get()).second) {
            continue;
        }
        visit(entity);
        const auto children = entity->getChildren<JXModelEntityAsset>();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

}  // namespace

// The root entity asset leaves the store first; the entity assets below it stay until their own
// release, but their assets go now. During a clear of the store every removal finds nothing.
JXModelSubScene::~JXModelSubScene()
{
    const std::shared_ptr<JXModelEntityAsset> root = getFirstChild<JXModelEntityAsset>();
    if (!root) {
        return;
    }
    JXModelController* store = JXModelController::getInstance();
    store->removeModel(root);
    forEachEntityAsset(root, [store](const std::shared_ptr<JXModelEntityAsset>& entity) {
        store->removeModel(entity->getAsset());
    });
}

std::shared_ptr<JXModelSkeleton> JXModelSubScene::getSkeleton() const { return getFirstChild<JXModelSkeleton>(); }

void JXModelSubScene::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    JXModel::copyChildren(source, deep, registerCopy, silent);
    if (!deep) {
        return;
    }
    const std::shared_ptr<JXModelEntityAsset> root = getFirstChild<JXModelEntityAsset>();
    if (!root) {
        return;
    }
    forEachEntityAsset(root, [registerCopy](const std::shared_ptr<JXModelEntityAsset>& entity) {
        if (const std::shared_ptr<JXModelAsset> asset = entity->getAsset()) {
            entity->setAsset(modelCast<JXModelAsset>(asset->clone(true, registerCopy)));
        }
    });
}
