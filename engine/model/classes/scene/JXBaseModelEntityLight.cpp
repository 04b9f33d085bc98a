/*
 * Gives every light entity its colour and intensity from one attribute table, which both
 * constructors use and the getters read through the bound pointers.
 */
#include "JXBaseModelEntityLight.h"

#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXBaseModelEntityLightRow = JXAttributeRow<JXBaseModelEntityLight>;

// The numbers after "Intensity" are the starting value, the minimum and the maximum; a new default
// has to stay within 0 to 1000.
constinit const JXBaseModelEntityLightRow JXBaseModelEntityLight::kAttributes[] = {
    JXBaseModelEntityLightRow::of<&JXBaseModelEntityLight::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXBaseModelEntityLightRow::of<&JXBaseModelEntityLight::m_intensity>("Intensity", 1.0f, 0.0f, 1000.0f),
};

JXBaseModelEntityLight::JXBaseModelEntityLight(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelEntityLight::JXBaseModelEntityLight(const JXBaseModelEntityLight& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Color4F JXBaseModelEntityLight::getColor() const { return attributeValue(m_color); }
float JXBaseModelEntityLight::getIntensity() const { return attributeValue(m_intensity); }
