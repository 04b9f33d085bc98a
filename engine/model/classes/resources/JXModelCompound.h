#pragma once
// Model that holds other models: base of assets, placed objects, screens, the 3D scene,
// screen-flow nodes and entities (see JXBaseModelCompound for its component list).
#include "JXBaseModelCompound.h"

#include <memory>
#include <string>

class JXModelCompound : public JXBaseModelCompound {
    JX_MODEL_IDENTITY(JXModelCompound, JXBaseModelCompound)
    JX_MODEL_CLONE(JXModelCompound)

protected:
    explicit JXModelCompound(const std::string& name);
    JXModelCompound(const JXModelCompound& source);
};
