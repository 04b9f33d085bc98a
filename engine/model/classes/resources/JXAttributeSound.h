#pragma once
// Reference to a sound model (a kind of JXModelSound); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXMinimalModelClasses.h"

class JXAttributeSound : public JXBaseAttributeModel<JXModelSound> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSound)

public:
    JXAttributeSound(const std::string& name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelSound>(name, owner, kind) {}
    JXAttributeSound(const std::string& name, JXModel* owner, const JXAttributeSound& source)
        : JXBaseAttributeModel<JXModelSound>(name, owner, source)
    {
    }
};
