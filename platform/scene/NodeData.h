#pragma once
// The node tree of a 3D asset as the asset readers and skeletons keep it: joints and model nodes
// with an id, a local transform, the models drawn at the node and the child nodes. Every record
// owns what it lists.
#include "base/Mat4.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

// One drawn model of a node: the sub-mesh it shows, its material and, for a skinned model, the
// bones of its skin with their inverse bind poses (same order).
struct ModelData {
    std::string subMeshId;
    std::string materialId;
    std::vector<std::string> bones;
    std::vector<Mat4> invBindPose;

    void resetData()
    {
        subMeshId.clear();
        materialId.clear();
        bones.clear();
        invBindPose.clear();
    }
};

struct NodeData {
    std::string id;
    // Column-major, as Mat4 stores it; identity for a new record.
    Mat4 transform;
    std::vector<std::unique_ptr<ModelData>> modelNodeDatas;
    std::vector<std::unique_ptr<NodeData>> children;

    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    void resetData()
    {
        id.clear();
        transform = Mat4::IDENTITY;
        modelNodeDatas.clear();
        children.clear();
    }

    // A new record with the same id, transform and models and a deep copy of every child.
    std::unique_ptr<NodeData> clone() const
    {
        auto copy = std::make_unique<NodeData>();
        copy->id = id;
        copy->transform = transform;
        copy->modelNodeDatas.reserve(modelNodeDatas.size());
        for (const auto& model : modelNodeDatas) {
            copy->modelNodeDatas.push_back(std::make_unique<ModelData>(*model));
        }
        copy->children.reserve(children.size());
        for (const auto& child : children) {
            copy->children.push_back(child->clone());
        }
        return copy;
    }
};

// The node trees of one asset: the skeleton's joints and the model nodes.
struct NodeDatas {
    std::vector<std::unique_ptr<NodeData>> skeleton;
    std::vector<std::unique_ptr<NodeData>> nodes;

    void resetData()
    {
        skeleton.clear();
        nodes.clear();
    }
};

}  // namespace fw
