#pragma once
// Model that holds other models: base of assets, placed objects, screens, the 3D scene,
// screen-flow nodes and entities (see JXBaseModelCompound for its component list).
#include "JXBaseModelCompound.h"

#include <memory>
#include <string>

class JXModelCompound : public JXBaseModelCompound {
    JX_MODEL_IDENTITY(JXModelCompound, JXBaseModelCompound)
    JX_MODEL_CLONE(JXModelCompound)

public:
    // The first component of class T (or a subclass of it) in the component list; empty when
    // there is none. T's header must be included where this is used.
    template <class T>
    std::shared_ptr<T> getFirstComponent() const
    {
        for (const auto& component : getComponentList()) {
            if (auto typed = modelCast<T>(component)) {
                return typed;
            }
        }
        return {};
    }

protected:
    explicit JXModelCompound(const std::string& name);
    JXModelCompound(const JXModelCompound& source);
};
