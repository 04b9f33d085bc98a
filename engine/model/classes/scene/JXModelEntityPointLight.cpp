/*
 * Adds a reach to the common light model through a one-row attribute table that the constructors
 * create or bind and the getter reads.
 */
#include "JXModelEntityPointLight.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

#include <limits>

using JXModelEntityPointLightRow = JXAttributeRow<JXModelEntityPointLight>;

constinit const JXModelEntityPointLightRow JXModelEntityPointLight::kAttributes[] = {
    JXModelEntityPointLightRow::of<&JXModelEntityPointLight::m_range>("Range", 10.0f, 0.0f, std::numeric_limits<float>::max()),
};

JXModelEntityPointLight::JXModelEntityPointLight(const std::string& name)
    : JXBaseModelEntityLight(name)
{
    createAttributes(*this, kAttributes);
}

JXModelEntityPointLight::JXModelEntityPointLight(const JXModelEntityPointLight& source)
    : JXBaseModelEntityLight(source)
{
    // Without this the copy's m_range would stay null, since the base copy knows nothing of this
    // class's member.
    bindAttributes(*this, kAttributes);
}

float JXModelEntityPointLight::getRange() const { return attributeValue(m_range); }
