#pragma once
// One joint of a 3D node tree as the asset readers and skeletons keep it: an id, a local
// transform and the child joints, which the record owns.
#include "base/Mat4.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

struct NodeData {
    std::string id;
    // Column-major, as Mat4 stores it; identity for a new record.
    Mat4 transform;
    std::vector<std::unique_ptr<NodeData>> children;

    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    // A new record with the same id and transform and a deep copy of every child.
    std::unique_ptr<NodeData> clone() const
    {
        auto copy = std::make_unique<NodeData>();
        copy->id = id;
        copy->transform = transform;
        copy->children.reserve(children.size());
        for (const auto& child : children) {
            copy->children.push_back(child->clone());
        }
        return copy;
    }
};

}  // namespace fw
