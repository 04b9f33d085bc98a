#pragma once
// The bones of a skinned model, built from node records: one bone per record (its id, its
// transform as the original pose), children from the record's children. Bones are kept in
// pre-order, so a parent always comes before its children.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "scene/NodeData.h"

namespace fw {

class Bone3D;

class Skeleton3D : public Ref {
public:
    // Autoreleased; null entries are skipped. An empty list gives a skeleton without bones.
    static Skeleton3D* create(const std::vector<NodeData*>& skeletonData);
    static Skeleton3D* create(const std::vector<std::unique_ptr<NodeData>>& skeletonData);
    ~Skeleton3D() override;

    size_t getBoneCount() const { return _bones.size(); }
    // Pre-order index; null when out of range.
    Bone3D* getBoneByIndex(unsigned int index) const;
    // The first bone of that name in pre-order; null when none.
    Bone3D* getBoneByName(const std::string& name) const;
    // -1 when the bone is not in this skeleton.
    int getBoneIndex(const Bone3D* bone) const;
    size_t getRootCount() const { return _rootBones.size(); }
    Bone3D* getRootBone(int index) const;

    // Brings every bone's local pose and world matrix up to date (Bone3D::updateWorldMat, parents
    // first).
    void updateBoneMatrix();

private:
    Skeleton3D() = default;
    Bone3D* createBone(const NodeData& data, Bone3D* parent);

    std::vector<Bone3D*> _bones;      // retained, pre-order
    std::vector<Bone3D*> _rootBones;  // also in _bones
    std::unordered_map<std::string, Bone3D*> _bonesByName;
};

}  // namespace fw
