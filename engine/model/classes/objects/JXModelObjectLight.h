#pragma once
// The light of a 2D game field (see JXBaseModelObjectLight).
#include "JXBaseModelObjectLight.h"

#include <memory>
#include <string>

class JXModelObjectLight : public JXBaseModelObjectLight {
    JX_MODEL_IDENTITY(JXModelObjectLight, JXBaseModelObjectLight)
    JX_MODEL_CLONE(JXModelObjectLight)

public:
    static std::shared_ptr<JXModelObjectLight> create()
    {
        return makeModel<JXModelObjectLight>("Light");
    }

protected:
    explicit JXModelObjectLight(const std::string& name) : JXBaseModelObjectLight(name) {}
    JXModelObjectLight(const JXModelObjectLight& source) : JXBaseModelObjectLight(source) {}
};
