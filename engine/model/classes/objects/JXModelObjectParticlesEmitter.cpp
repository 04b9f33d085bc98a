#include "JXModelObjectParticlesEmitter.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeGradient.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

using JXModelObjectParticlesEmitterRow = JXAttributeRow<JXModelObjectParticlesEmitter>;

// Appended after "Asset".
constinit const JXModelObjectParticlesEmitterRow JXModelObjectParticlesEmitter::kAttributes[] = {
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_texture>("Texture"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_totalParticles>("Total Particles", 150.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_emissionRate>("Emission Rate", 50.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_blendAdditive>("Blend Additive", false),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_startSize>("Start Size", 50.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_endSize>("End Size", 50.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_startSpin>("Start Spin"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_endSpin>("End Spin"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_gravity>("Gravity"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_radialAcceleration>("Radial Acceleration"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_speed>("Speed", 60.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_angle>("Angle", 90.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_life>("Life", 3.0f),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_color>("Color"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_colorVariation>("Color Variation"),
    JXModelObjectParticlesEmitterRow::of<&JXModelObjectParticlesEmitter::m_positionType>("Position Type"),
};

namespace {

constexpr fw::Color4F kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr fw::Color4F kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr fw::Color4F kNoVariation{0.0f, 0.0f, 0.0f, 0.0f};

float variance(const JXAttributeFloat* attribute) { return attribute ? attribute->getVariableValue() : 0.0f; }

fw::Color4F stopAt(const JXAttributeGradient* gradient, float position)
{
    const fw::Color4F* colour = gradient ? gradient->getStop(position) : nullptr;
    return colour ? *colour : kOpaqueBlack;
}

}  // namespace

JXModelObjectParticlesEmitter::JXModelObjectParticlesEmitter(const std::string& name)
    : JXModelObjectAsset(name)
{
    createAttributes(*this, kAttributes);
    m_texture->setExcludedFromAtlasState(true);
    m_speed->setVariableValue(20.0f);
    m_angle->setVariableValue(10.0f);
    m_life->setVariableValue(0.25f);
    m_color->setStop(0.0f, kOpaqueWhite, true);
    m_color->setStop(1.0f, kOpaqueBlack, true);
    m_colorVariation->setStop(0.0f, kNoVariation, true);
    m_colorVariation->setStop(1.0f, kNoVariation, true);
    // Once, from the defaults: later changes of the count or the life leave the rate as it is.
    const float rate = static_cast<float>(truncateTowardZero(m_totalParticles->getValue())) / m_life->getValue();
    m_emissionRate->setValue(static_cast<float>(truncateTowardZero(rate)), true);
}

JXModelObjectParticlesEmitter::JXModelObjectParticlesEmitter(const JXModelObjectParticlesEmitter& source)
    : JXModelObjectAsset(source)
{
    bindAttributes(*this, kAttributes);
}

fw::Size JXModelObjectParticlesEmitter::getContentSize(float time) const
{
    (void)time;
    return fw::Size(30.0f, 30.0f);
}

std::shared_ptr<JXModelSpriteContainer> JXModelObjectParticlesEmitter::getTexture() const { return attributeValue(m_texture); }
int JXModelObjectParticlesEmitter::getTotalParticles() const { return truncateTowardZero(attributeValue(m_totalParticles)); }
float JXModelObjectParticlesEmitter::getEmissionRate() const { return attributeValue(m_emissionRate); }
bool JXModelObjectParticlesEmitter::isBlendAdditive() const { return attributeValue(m_blendAdditive); }
float JXModelObjectParticlesEmitter::getStartSize() const { return attributeValue(m_startSize); }
float JXModelObjectParticlesEmitter::getStartSizeVariance() const { return variance(m_startSize); }
float JXModelObjectParticlesEmitter::getEndSize() const { return attributeValue(m_endSize); }
float JXModelObjectParticlesEmitter::getEndSizeVariance() const { return variance(m_endSize); }
float JXModelObjectParticlesEmitter::getStartSpin() const { return attributeValue(m_startSpin); }
float JXModelObjectParticlesEmitter::getStartSpinVariance() const { return variance(m_startSpin); }
float JXModelObjectParticlesEmitter::getEndSpin() const { return attributeValue(m_endSpin); }
float JXModelObjectParticlesEmitter::getEndSpinVariance() const { return variance(m_endSpin); }
fw::Vec2 JXModelObjectParticlesEmitter::getGravity() const { return attributeValue(m_gravity); }
float JXModelObjectParticlesEmitter::getRadialAcceleration() const { return attributeValue(m_radialAcceleration); }
float JXModelObjectParticlesEmitter::getRadialAccelerationVariance() const { return variance(m_radialAcceleration); }
float JXModelObjectParticlesEmitter::getSpeed() const { return attributeValue(m_speed); }
float JXModelObjectParticlesEmitter::getSpeedVariance() const { return variance(m_speed); }
float JXModelObjectParticlesEmitter::getAngle() const { return attributeValue(m_angle); }
float JXModelObjectParticlesEmitter::getAngleVariance() const { return variance(m_angle); }
float JXModelObjectParticlesEmitter::getLife() const { return attributeValue(m_life); }
float JXModelObjectParticlesEmitter::getLifeVariance() const { return variance(m_life); }
fw::Color4F JXModelObjectParticlesEmitter::getColor(float position) const { return stopAt(m_color, position); }
fw::Color4F JXModelObjectParticlesEmitter::getColorVariation(float position) const
{
    return stopAt(m_colorVariation, position);
}

int JXModelObjectParticlesEmitter::getPositionType() const
{
    const std::string type = attributeValue(m_positionType);
    if (type == "kCCPositionTypeRelative") {
        return kPositionRelative;
    }
    if (type == "kCCPositionTypeGrouped") {
        return kPositionGrouped;
    }
    return kPositionFree;
}
