#pragma once
// Base of every 3D scene entity model. The component and entity models complete it (transform,
// keyframes and the rest).
#include "JXModelCompound.h"

#include <memory>
#include <string>

class JXModelEntity : public JXModelCompound {
    JX_MODEL_IDENTITY(JXModelEntity, JXModelCompound)
    JX_MODEL_CLONE(JXModelEntity)

protected:
    explicit JXModelEntity(const std::string& name);
    JXModelEntity(const JXModelEntity& source);
};
