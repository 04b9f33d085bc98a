#pragma once
// Reference to a sub-scene model (a kind of JXModelSubScene); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelSubScene.h"

class JXAttributeSubScene : public JXBaseAttributeModel<JXModelSubScene> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSubScene)

public:
    JXAttributeSubScene(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelSubScene>(name, owner, kind) {}
    JXAttributeSubScene(std::string_view name, JXModel* owner, const JXAttributeSubScene& source)
        : JXBaseAttributeModel<JXModelSubScene>(name, owner, source)
    {
    }
};
