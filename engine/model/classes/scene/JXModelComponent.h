#pragma once
// The component-model class every concrete component model derives from (see
// JXBaseModelComponent.h for how one is written). A kind-of query for JXModelComponent finds every
// component model; an exact query finds none, as no model is made of this class itself.
#include "JXBaseModelComponent.h"

#include <memory>
#include <string>

class JXModelComponent : public JXBaseModelComponent {
    JX_MODEL_IDENTITY(JXModelComponent, JXBaseModelComponent)
    JX_MODEL_CLONE(JXModelComponent)

protected:
    explicit JXModelComponent(const std::string& name) : JXBaseModelComponent(name) {}
    JXModelComponent(const JXModelComponent& source) : JXBaseModelComponent(source) {}
};
