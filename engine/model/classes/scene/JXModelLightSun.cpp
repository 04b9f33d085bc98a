/*
 * Defines the sun's own attributes in one table, which a new light uses to create them and a copy
 * uses to bind its member pointers, through which the getters then read.
 */
#include "JXModelLightSun.h"

#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

namespace {

using JXModelLightSunRow = JXAttributeRow<JXModelLightSun>;

// The name one constructor sets and the other looks up, so both must share this text.
constexpr const char* kLightColor = "Light Color";

}  // namespace

constinit const JXModelLightSunRow JXModelLightSun::kAttributes[] = {
    JXModelLightSunRow::of<&JXModelLightSun::m_ambientColor>("Ambient Color"),
    JXModelLightSunRow::of<&JXModelLightSun::m_shadowDistance>("Shadow Distance", 2500.0f),
    JXModelLightSunRow::of<&JXModelLightSun::m_shadowIntensity>("Shadow Intensity", 0.65f, 0.0f, 3.0f),
};

JXModelLightSun::JXModelLightSun(const std::string& name)
    : JXBaseModelEntityLight(name)
{
    createAttributes(*this, kAttributes);
    getColorAttribute()->setName(kLightColor);
}

JXModelLightSun::JXModelLightSun(const JXModelLightSun& source)
    : JXBaseModelEntityLight(source)
{
    // The member pointers start null in a copy, not taken from the source, so the getters depend
    // on this call.
    bindAttributes(*this, kAttributes);
    setColorAttribute(getAttribute<JXAttributeColor>(kLightColor));
}

fw::Color4F JXModelLightSun::getAmbientColor() const { return attributeValue(m_ambientColor); }

float JXModelLightSun::getShadowDistance() const { return attributeValue(m_shadowDistance); }

float JXModelLightSun::getShadowIntensity() const { return attributeValue(m_shadowIntensity); }
