#pragma once
// A point light placed in a 3D scene: the light's colour and intensity, and its reach "Range"
// (model units, 0 and up, 10 when new).
#include "JXBaseModelEntityLight.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelEntityPointLight : public JXBaseModelEntityLight {
    JX_MODEL_IDENTITY(JXModelEntityPointLight, JXBaseModelEntityLight)
    JX_MODEL_CLONE(JXModelEntityPointLight)

public:
    static std::shared_ptr<JXModelEntityPointLight> create()
    {
        return makeModel<JXModelEntityPointLight>("Point Light");
    }

    float getRange() const;

protected:
    explicit JXModelEntityPointLight(const std::string& name);
    JXModelEntityPointLight(const JXModelEntityPointLight& source);

private:
    static const JXAttributeRow<JXModelEntityPointLight> kAttributes[];

    JXAttributeFloat* m_range = nullptr;
};
