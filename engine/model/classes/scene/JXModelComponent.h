#pragma once
// Base of every behaviour-component model: pure data that a runtime component reads. The
// component and entity models complete it.
#include "JXModel.h"

#include <memory>
#include <string>

class JXModelComponent : public JXModel {
    JX_MODEL_IDENTITY(JXModelComponent, JXModel)
    JX_MODEL_CLONE(JXModelComponent)

protected:
    explicit JXModelComponent(const std::string& name);
    JXModelComponent(const JXModelComponent& source);
};
