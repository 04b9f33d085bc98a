#pragma once
// Reference to a sound model (a kind of JXModelSound); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelSound.h"

class JXAttributeSound : public JXBaseAttributeModel<JXModelSound> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSound)

public:
    JXAttributeSound(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelSound>(name, owner, kind) {}
    JXAttributeSound(std::string_view name, JXModel* owner, const JXAttributeSound& source)
        : JXBaseAttributeModel<JXModelSound>(name, owner, source)
    {
    }
};
