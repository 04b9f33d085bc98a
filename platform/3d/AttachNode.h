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
    // The bone moves without telling the node: its world transform is made afresh at every visit.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    AttachNode() = default;

    Bone3D* _attachBone = nullptr;  // retained, so a replaced skeleton leaves no dangling bone
    mutable Mat4 _attachTransform;
};

}  // namespace fw
