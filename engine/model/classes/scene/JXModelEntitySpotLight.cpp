/*
 * Adds a reach and a cone angle to the common light model through an attribute table that the
 * constructors create or bind and the getters read.
 */
#include "JXModelEntitySpotLight.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

#include <limits>

using JXModelEntitySpotLightRow = JXAttributeRow<JXModelEntitySpotLight>;

// Each row gives default, lowest and highest value. The reach has no practical upper limit, while
// the angle stops at 180.
constinit const JXModelEntitySpotLightRow JXModelEntitySpotLight::kAttributes[] = {
    JXModelEntitySpotLightRow::of<&JXModelEntitySpotLight::m_range>("Range", 50.0f, 0.0f, std::numeric_limits<float>::max()),
    JXModelEntitySpotLightRow::of<&JXModelEntitySpotLight::m_cutOffAngle>("Cut Off Angle", 45.0f, 0.0f, 180.0f),
};

JXModelEntitySpotLight::JXModelEntitySpotLight(const std::string& name)
    : JXBaseModelEntityLight(name)
{
    createAttributes(*this, kAttributes);
}

JXModelEntitySpotLight::JXModelEntitySpotLight(const JXModelEntitySpotLight& source)
    : JXBaseModelEntityLight(source)
{
    // Both member pointers are null until this binds them to the copied attributes.
    bindAttributes(*this, kAttributes);
}

float JXModelEntitySpotLight::getRange() const { return attributeValue(m_range); }
float JXModelEntitySpotLight::getCutOffAngle() const { return attributeValue(m_cutOffAngle); }
