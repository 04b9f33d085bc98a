/*
 * Builds the light's attributes from one table and reads them back through getters. A new light
 * creates the attributes, while a copy only points its members at the ones that came with the
 * copied base.
 */
#include "JXBaseModelObjectLight.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
// Sets the collision square only; getContentSize() takes its size from zoneContentSize(), which
// does not see this value.
constexpr float kZoneSide = 10.0f;
}  // namespace

using JXBaseModelObjectLightRow = JXAttributeRow<JXBaseModelObjectLight>;

// Appended after "Asset".
constinit const JXBaseModelObjectLightRow JXBaseModelObjectLight::kAttributes[] = {
    JXBaseModelObjectLightRow::of<&JXBaseModelObjectLight::m_radius>("Radius", 25.0f),
    JXBaseModelObjectLightRow::of<&JXBaseModelObjectLight::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXBaseModelObjectLightRow::of<&JXBaseModelObjectLight::m_castShadow>("Cast Shadow"),
};

JXBaseModelObjectLight::JXBaseModelObjectLight(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectLight::JXBaseModelObjectLight(const JXBaseModelObjectLight& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kZoneSide))
{
    bindAttributes(*this, kAttributes);
}

float JXBaseModelObjectLight::getRadius() const { return attributeValue(m_radius); }

fw::Color4F JXBaseModelObjectLight::getColor() const
{
    // The fallback for an unbound attribute comes from JXBaseAttributeColor, not from the table
    // row, so changing the row's colour leaves it as it is.
    return m_color ? m_color->getValue() : JXBaseAttributeColor::kDefaultColor;
}

bool JXBaseModelObjectLight::isCastShadow() const { return attributeValue(m_castShadow); }

fw::Size JXBaseModelObjectLight::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}
