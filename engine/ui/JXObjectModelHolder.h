#pragma once
// A framework reference that keeps one model alive. Widgets attach one as their node's user object
// (which the node retains), so that code walking the scene graph gets from a node to its model.
#include "base/Ref.h"

#include <memory>

class JXModel;

namespace fw {
class Node;
}  // namespace fw

class JXObjectModelHolder : public fw::Ref {
public:
    // Autoreleased.
    static JXObjectModelHolder* create(std::shared_ptr<JXModel> model);

    const std::shared_ptr<JXModel>& getModel() const { return m_model; }

    // The model held by the node's user object; empty for a null node or another user object.
    static std::shared_ptr<JXModel> modelOf(const fw::Node* node);

private:
    explicit JXObjectModelHolder(std::shared_ptr<JXModel> model) : m_model(std::move(model)) {}

    std::shared_ptr<JXModel> m_model;
};
