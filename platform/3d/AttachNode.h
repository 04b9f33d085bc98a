#pragma once
// The node a Sprite3D hangs on one of its bones: a child of the sprite whose node-to-parent
// transform is the bone's world matrix (in the sprite's space) times the node's own transform, so
// whatever is added below it follows the bone as the skeleton moves.
#include "scene/Node.h"

namespace fw {

class Bone3D;

class AttachNode : public Node {
public:
    // Autoreleased; null without a bone.
    static AttachNode* create(Bone3D* attachBone);
    ~AttachNode() override;

    Bone3D* getAttachBone() const { return _attachBone; }
    const Mat4& getNodeToParentTransform() const override;

private:
    AttachNode() = default;

    Bone3D* _attachBone = nullptr;  // retained, so a replaced skeleton leaves no dangling bone
    mutable Mat4 _attachTransform;
};

}  // namespace fw
