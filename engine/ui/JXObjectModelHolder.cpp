/*
 * Lets a node carry a shared model as its user object and finds it again by a checked cast, which
 * also fails for a node without one.
 */
#include "JXObjectModelHolder.h"

#include "JXModel.h"
#include "scene/Node.h"

JXObjectModelHolder* JXObjectModelHolder::create(std::shared_ptr<JXModel> model)
{
    auto* holder = new JXObjectModelHolder(std::move(model));
    holder->autorelease();
    return holder;
}

std::shared_ptr<JXModel> JXObjectModelHolder::modelOf(const fw::Node* node)
{
    if (!node) {
        return {};
    }
    if (const auto* holder = dynamic_cast<const JXObjectModelHolder*>(node->getUserObject())) {
        return holder->getModel();
    }
    return {};
}
