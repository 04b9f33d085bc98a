#pragma once
// Generated half of the light of a 2D game field: a placed asset that lights a circle of "Radius"
// in "Color" (0 to 255 per component) and may cast shadows. Like the other zone objects it owns a
// 10 x 10 square centred on it as its collision shape (made by each constructor, so a copy makes
// its own; never saved) and is 60 x 60 in content; it is shown by its asset.
#include "JXModelObjectAsset.h"
#include "base/Color.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeColor;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectLight : public JXModelObjectAsset {
public:
    float getRadius() const;
    fw::Color4F getColor() const;
    bool isCastShadow() const;

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

protected:
    explicit JXBaseModelObjectLight(const std::string& name);
    JXBaseModelObjectLight(const JXBaseModelObjectLight& source);

private:
    static const JXAttributeRow<JXBaseModelObjectLight> kAttributes[];

    JXAttributeFloat* m_radius = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeBool* m_castShadow = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
