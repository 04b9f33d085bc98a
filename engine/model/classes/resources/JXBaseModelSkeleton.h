#pragma once
// Generated half of the skeleton model: a tree of named joints with their transforms, saved
// inside the model's own map under "nodes". The skeleton owns every record of the tree.
#include "JXModel.h"
#include "scene/NodeData.h"

#include <memory>
#include <string>
#include <vector>

class JXBaseModelSkeleton : public JXModel {
public:
    void collectKeys() const override;
    // Model keys, then "nodes" when there is at least one root.
    void pack(JXMessagePackMap& map) const override;
    // Model keys, then one new record tree per node map of "nodes", appended in order. Wrong types
    // and a transform of another length than 16 raise msgpack::type_error.
    void unpack(const JXMessagePackMap& map) override;

    const std::vector<std::unique_ptr<fw::NodeData>>& getNodes() const { return m_nodes; }
    std::vector<std::unique_ptr<fw::NodeData>>& getNodes() { return m_nodes; }

protected:
    explicit JXBaseModelSkeleton(const std::string& name) : JXModel(name) {}
    // Deep copy of every root: records are never shared between skeletons.
    JXBaseModelSkeleton(const JXBaseModelSkeleton& source);

private:
    std::vector<std::unique_ptr<fw::NodeData>> m_nodes;
};
