#pragma once
// One particle system of a particles object (its parent): texture (kept out of sprite atlases),
// counts, sizes, spins, gravity, speeds, angles, life, colour gradients (start colour at position
// 0, end colour at 1, components 0 to 1) and how particles follow the emitter. Values that take a
// variance keep it as the attribute's variable value. 30 x 30 in content; shown and outlined by
// its asset.
#include "JXModelObjectAsset.h"
#include "base/Color.h"
#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeGradient;
class JXAttributePoint;
class JXAttributeSprite;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelObjectParticlesEmitter : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectParticlesEmitter, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectParticlesEmitter)

public:
    // The framework's particle position types.
    enum PositionType : int { kPositionFree = 0, kPositionRelative = 1, kPositionGrouped = 2 };

    static std::shared_ptr<JXModelObjectParticlesEmitter> create()
    {
        return makeModel<JXModelObjectParticlesEmitter>("");
    }

    fw::Size getContentSize(float time) const override;

    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    // "Total Particles" truncated to an integer.
    int getTotalParticles() const;
    float getEmissionRate() const;
    bool isBlendAdditive() const;
    float getStartSize() const;
    float getStartSizeVariance() const;
    float getEndSize() const;
    float getEndSizeVariance() const;
    float getStartSpin() const;
    float getStartSpinVariance() const;
    float getEndSpin() const;
    float getEndSpinVariance() const;
    fw::Vec2 getGravity() const;
    float getRadialAcceleration() const;
    float getRadialAccelerationVariance() const;
    float getSpeed() const;
    float getSpeedVariance() const;
    float getAngle() const;
    float getAngleVariance() const;
    float getLife() const;
    float getLifeVariance() const;
    // The colour (or its variance) of the stop at exactly that position; opaque black (0, 0, 0, 1)
    // where no stop stands.
    fw::Color4F getColor(float position) const;
    fw::Color4F getColorVariation(float position) const;
    // kPositionRelative for "kCCPositionTypeRelative", kPositionGrouped for
    // "kCCPositionTypeGrouped", kPositionFree for any other text.
    int getPositionType() const;

protected:
    explicit JXModelObjectParticlesEmitter(const std::string& name);
    JXModelObjectParticlesEmitter(const JXModelObjectParticlesEmitter& source);

private:
    static const JXAttributeRow<JXModelObjectParticlesEmitter> kAttributes[];

    JXAttributeSprite* m_texture = nullptr;
    JXAttributeFloat* m_totalParticles = nullptr;
    JXAttributeFloat* m_emissionRate = nullptr;
    JXAttributeBool* m_blendAdditive = nullptr;
    JXAttributeFloat* m_startSize = nullptr;
    JXAttributeFloat* m_endSize = nullptr;
    JXAttributeFloat* m_startSpin = nullptr;
    JXAttributeFloat* m_endSpin = nullptr;
    JXAttributePoint* m_gravity = nullptr;
    JXAttributeFloat* m_radialAcceleration = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_angle = nullptr;
    JXAttributeFloat* m_life = nullptr;
    JXAttributeGradient* m_color = nullptr;
    JXAttributeGradient* m_colorVariation = nullptr;
    JXAttributeStringList* m_positionType = nullptr;
};
