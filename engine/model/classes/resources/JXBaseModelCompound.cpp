/*
 * Keeps a typed list of component children in step with the model's child list: each override
 * hands the change to JXModel first, then applies it to the list.
 */
#include "JXBaseModelCompound.h"

#include "JXModelComponent.h"

#include <algorithm>

JXBaseModelCompound::JXBaseModelCompound(const std::string& name)
    : JXModel(name)
{
}

JXBaseModelCompound::JXBaseModelCompound(const JXBaseModelCompound& source)
    : JXModel(source)
{
}

// The observers hear of every change before the list follows it.
void JXBaseModelCompound::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModel::childAdded(child);
    if (auto component = modelCast<JXModelComponent>(child)) {
        m_components.push_back(std::move(component));
    }
}

void JXBaseModelCompound::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModel::childRemoved(child);
    // Compares pointers, so a child that is no component matches nothing and the list stays as it
    // is.
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const std::shared_ptr<JXModelComponent>& component) { return component == child; });
    if (it != m_components.end()) {
        m_components.erase(it);
    }
}

void JXBaseModelCompound::childrenCleared(int value)
{
    JXModel::childrenCleared(value);
    m_components.clear();
}
