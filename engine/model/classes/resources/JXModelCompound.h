#pragma once
// Model that holds other models: base of assets, placed objects, screens, the 3D scene,
// screen-flow nodes and entities. Its list of component children arrives with the resource
// models; for now it carries the identity its subclasses' kind tests pass through.
#include "JXModel.h"

#include <memory>
#include <string>

class JXModelCompound : public JXModel {
    JX_MODEL_IDENTITY(JXModelCompound, JXModel)
    JX_MODEL_CLONE(JXModelCompound)

protected:
    explicit JXModelCompound(const std::string& name);
    JXModelCompound(const JXModelCompound& source);
};
