#include "JXModelEntitySpotLight.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

#include <limits>

using Row = JXAttributeRow<JXModelEntitySpotLight>;

constinit const Row JXModelEntitySpotLight::kAttributes[] = {
    Row::of<&JXModelEntitySpotLight::m_range>("Range", 50.0f, 0.0f, std::numeric_limits<float>::max()),
    Row::of<&JXModelEntitySpotLight::m_cutOffAngle>("Cut Off Angle", 45.0f, 0.0f, 180.0f),
};

JXModelEntitySpotLight::JXModelEntitySpotLight(const std::string& name)
    : JXBaseModelEntityLight(name)
{
    createAttributes(*this, kAttributes);
}

JXModelEntitySpotLight::JXModelEntitySpotLight(const JXModelEntitySpotLight& source)
    : JXBaseModelEntityLight(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelEntitySpotLight::getRange() const { return attributeValue(m_range); }
float JXModelEntitySpotLight::getCutOffAngle() const { return attributeValue(m_cutOffAngle); }
