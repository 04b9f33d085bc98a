/*
 * Moves a received entity under this component's entity in three steps whose order matters: work
 * out its transform relative to the new parent, change the parent, then write that transform back.
 */
#include "JXComponentLinker.h"

#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"

#include "base/Mat4.h"

namespace {

bool isSelfOrAncestor(const fw::Node* node, const fw::Node* of)
{
    for (const fw::Node* n = of; n; n = n->getParent()) {
        if (n == node) {
            return true;
        }
    }
    return false;
}

}  // namespace

JXComponentLinker::~JXComponentLinker() = default;

void JXComponentLinker::onEntitySignal(JXComponent*, JXBaseAttribute*, JXEntityCc* child)
{
    JXEntityAssetCc* entity = getEntity();
    if (!child || !entity || isSelfOrAncestor(child, entity)) {
        return;
    }
    // Must be taken while the child still has its old parent, since its world transform depends on
    // it.
    const fw::Mat4 local = entity->getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    // Keeps the child alive between leaving the old parent and joining the new one.
    child->retain();
    if (child->getParent()) {
        child->removeFromParent();
    }
    entity->addChild(child);
    child->release();

    fw::Vec3 scale;
    fw::Quaternion rotation;
    fw::Vec3 translation;
    local.decompose(&scale, &rotation, &translation);
    child->setPosition3D(translation);
    child->setRotationQuat(rotation);
    child->setScaleX(scale.x);
    child->setScaleY(scale.y);
    child->setScaleZ(scale.z);
}
