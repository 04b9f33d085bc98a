/*
 * Forwards node creation to a replaceable function, so callers need no knowledge of the class that
 * is made.
 */
#include "JXAnimationNode.h"

#include "JXDebugLog.h"

#include <utility>

namespace {
// A function-local static is built at first use, so installing does not depend on static
// initialisation order.
JXAnimationNode::Maker& installedMaker()
{
    static JXAnimationNode::Maker maker;
    return maker;
}
}  // namespace

JXAnimationNode* JXAnimationNode::create(const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                         bool activateSpawners)
{
    const Maker& maker = installedMaker();
    if (!maker) {
        debugLog("[JXAnimationNode] no maker installed");
        return nullptr;
    }
    return maker(model, owner, activateSpawners);
}

void JXAnimationNode::installMaker(Maker maker) { installedMaker() = std::move(maker); }
