#pragma once
// Base of the sun, point-light and spot-light entities: a light colour (components 0 to 255) and
// an intensity from 0 to 1000. The sun keeps its colour under the name "Light Color".
#include "JXModelEntity.h"

#include "base/Color.h"

#include <string>

class JXAttributeColor;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXBaseModelEntityLight : public JXModelEntity {
    JX_MODEL_IDENTITY(JXBaseModelEntityLight, JXModelEntity)
    JX_MODEL_CLONE(JXBaseModelEntityLight)

public:
    // White (255, 255, 255, 255) when new.
    fw::Color4F getColor() const;
    // 1 when new.
    float getIntensity() const;

protected:
    explicit JXBaseModelEntityLight(const std::string& name);
    JXBaseModelEntityLight(const JXBaseModelEntityLight& source);

    // The colour attribute, for subclasses that rename it or bind it under another name.
    JXAttributeColor* getColorAttribute() const { return m_color; }
    void setColorAttribute(JXAttributeColor* color) { m_color = color; }

private:
    static const JXAttributeRow<JXBaseModelEntityLight> kAttributes[];

    JXAttributeColor* m_color = nullptr;
    JXAttributeFloat* m_intensity = nullptr;
};
