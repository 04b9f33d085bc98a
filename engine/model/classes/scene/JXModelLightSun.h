#pragma once
// The directional sun light of a 3D scene: light colour (kept under "Light Color"), intensity,
// ambient colour and the range and darkness of its shadows. Its runtime reads the attributes by
// name.
#include "JXBaseModelEntityLight.h"

#include <memory>
#include <string>

class JXAttributeColor;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelLightSun : public JXBaseModelEntityLight {
    JX_MODEL_IDENTITY(JXModelLightSun, JXBaseModelEntityLight)
    JX_MODEL_CLONE(JXModelLightSun)

public:
    static std::shared_ptr<JXModelLightSun> create() { return makeModel<JXModelLightSun>("Sun"); }

    // "Ambient Color" (components 0 to 255), "Shadow Distance" and "Shadow Intensity".
    fw::Color4F getAmbientColor() const;
    float getShadowDistance() const;
    float getShadowIntensity() const;

protected:
    // After the light's attributes come the sun's; then "Color" becomes "Light Color".
    explicit JXModelLightSun(const std::string& name);
    // The light's colour member is bound to "Light Color".
    JXModelLightSun(const JXModelLightSun& source);

private:
    static const JXAttributeRow<JXModelLightSun> kAttributes[];

    JXAttributeColor* m_ambientColor = nullptr;
    JXAttributeFloat* m_shadowDistance = nullptr;
    JXAttributeFloat* m_shadowIntensity = nullptr;
};
