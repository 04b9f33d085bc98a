/*
 * Places a node in the frame of a bone by computing its parent transform afresh at each query.
 */
#include "3d/AttachNode.h"

#include "3d/Bone3D.h"

namespace fw {

AttachNode* AttachNode::create(Bone3D* attachBone) {
    if (!attachBone) return nullptr;
    auto* node = new AttachNode();
    node->init();
    node->_attachBone = attachBone;
    node->_transformFollowsElsewhere = true;
    attachBone->retain();
    node->autorelease();
    return node;
}

AttachNode::~AttachNode() { safeRelease(_attachBone); }

const Mat4& AttachNode::getNodeToParentTransform() const {
    // The node's own transform applies first, then the bone's; the returned reference changes with
    // the next call.
    _attachTransform = _attachBone->getWorldMat() * Node::getNodeToParentTransform();
    return _attachTransform;
}

}  // namespace fw
