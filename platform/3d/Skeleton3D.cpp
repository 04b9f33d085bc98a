/*
 * Builds a bone tree from node records and keeps it in three views: a flat pre-order list that
 * holds the references, a list of the roots, and a name index. Both create() overloads end in the
 * recursive createBone(), which fills the list and the index. Lookups and updateBoneMatrix() then
 * work on these without walking the tree.
 */
#include "3d/Skeleton3D.h"

#include "3d/Bone3D.h"

namespace fw {

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& skeletonData) {
    auto* skeleton = new Skeleton3D();
    for (const NodeData* data : skeletonData) {
        if (data) skeleton->_rootBones.push_back(skeleton->createBone(*data, nullptr));
    }
    skeleton->autorelease();
    return skeleton;
}

Skeleton3D* Skeleton3D::create(const std::vector<std::unique_ptr<NodeData>>& skeletonData) {
    std::vector<NodeData*> roots;
    roots.reserve(skeletonData.size());
    // Only borrowed for the call; the records stay with the caller's list.
    for (const auto& data : skeletonData) roots.push_back(data.get());
    return create(roots);
}

Skeleton3D::~Skeleton3D() {
    // Roots are also in _bones, so releasing this list alone gives back each reference once.
    for (Bone3D* bone : _bones) bone->release();
}

Bone3D* Skeleton3D::createBone(const NodeData& data, Bone3D* parent) {
    Bone3D* bone = Bone3D::create(data.id, data.transform);
    bone->retain();
    // Added before its children are visited, which makes the order pre-order: A with children B
    // and C, where B has child D, gives A, B, D, C.
    _bones.push_back(bone);
    _bonesByName.emplace(data.id, bone);  // the first bone of a name wins
    if (parent) {
        parent->addChildBone(bone);
        bone->updateWorldMat();
    }
    for (const auto& child : data.children) {
        if (child) createBone(*child, bone);
    }
    return bone;
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const { return index < _bones.size() ? _bones[index] : nullptr; }

Bone3D* Skeleton3D::getBoneByName(const std::string& name) const {
    auto it = _bonesByName.find(name);
    return it == _bonesByName.end() ? nullptr : it->second;
}

int Skeleton3D::getBoneIndex(const Bone3D* bone) const {
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i] == bone) return static_cast<int>(i);
    }
    return -1;
}

Bone3D* Skeleton3D::getRootBone(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _rootBones.size() ? _rootBones[static_cast<size_t>(index)]
                                                                          : nullptr;
}

void Skeleton3D::updateBoneMatrix() {
    for (Bone3D* bone : _bones) bone->updateWorldMat();
}

}  // namespace fw
