#pragma once
// Generated half of the compound: a model holding other models, which keeps besides the ordinary
// child list its own list of the children that are component models. The list is never saved; it
// follows every addition, removal and clearing of children, so a loaded or cloned compound
// rebuilds it as its children are added again.
#include "JXModel.h"

#include <memory>
#include <string>
#include <vector>

class JXModelComponent;

class JXBaseModelCompound : public JXModel {
public:
    // The children that are a kind of JXModelComponent, in the order they became children.
    const std::vector<std::shared_ptr<JXModelComponent>>& getComponentList() const { return m_components; }

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

protected:
    explicit JXBaseModelCompound(const std::string& name);
    // The list starts empty: it fills again while the children are copied in.
    JXBaseModelCompound(const JXBaseModelCompound& source);

private:
    std::vector<std::shared_ptr<JXModelComponent>> m_components;
};
