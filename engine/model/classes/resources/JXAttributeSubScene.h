#pragma once
// Reference to a sub-scene model (a kind of JXModelSubScene); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelSubScene.h"

class JXAttributeSubScene : public JXBaseAttributeModel<JXModelSubScene> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSubScene)

public:
    JXAttributeSubScene(const std::string& name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelSubScene>(name, owner, kind) {}
    JXAttributeSubScene(const std::string& name, JXModel* owner, const JXAttributeSubScene& source)
        : JXBaseAttributeModel<JXModelSubScene>(name, owner, source)
    {
    }
};
