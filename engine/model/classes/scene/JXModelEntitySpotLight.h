#pragma once
// A spot light placed in a 3D scene: the light's colour and intensity, its reach "Range" (model
// units, 0 and up, 50 when new) and the opening angle of its cone "Cut Off Angle" (degrees, 0 to
// 180, 45 when new).
#include "JXBaseModelEntityLight.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelEntitySpotLight : public JXBaseModelEntityLight {
    JX_MODEL_IDENTITY(JXModelEntitySpotLight, JXBaseModelEntityLight)
    JX_MODEL_CLONE(JXModelEntitySpotLight)

public:
    static std::shared_ptr<JXModelEntitySpotLight> create()
    {
        return makeModel<JXModelEntitySpotLight>("Spot Light");
    }

    float getRange() const;
    float getCutOffAngle() const;

protected:
    explicit JXModelEntitySpotLight(const std::string& name);
    JXModelEntitySpotLight(const JXModelEntitySpotLight& source);

private:
    static const JXAttributeRow<JXModelEntitySpotLight> kAttributes[];

    JXAttributeFloat* m_range = nullptr;
    JXAttributeFloat* m_cutOffAngle = nullptr;
};
