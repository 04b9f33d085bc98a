#pragma once
// Generated half of the power-up asset: a collectable with a kind, a reward, camera effects and
// an optional change of the 2D gameplay tuning while its effect lasts.
#include "JXModelAsset.h"
#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelAssetPowerup : public JXModelAsset {
public:
    // "Powerup Type": "kPowerupCoin", "kPowerupGameplay" and the other kinds.
    const std::string& getPowerupType() const;
    // "kReplaceBehaviour" or "kOverlayBehaviour".
    const std::string& getAnimationBehaviour() const;
    // The floats truncated toward zero.
    int getRewardCoins() const;
    int getRewardPoints() const;

    // The sprite container recorded by "Idle Animation".
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;

protected:
    explicit JXBaseModelAssetPowerup(const std::string& name);
    JXBaseModelAssetPowerup(const JXBaseModelAssetPowerup& source);

    float floatValue(const char* name) const;
    fw::Vec2 pointValue(const char* name) const;
    bool boolValue(const char* name) const;
    JXAttributeFloat* floatAttribute(const char* name) const;

private:
    static const JXAttributeRow<JXBaseModelAssetPowerup> kAttributes[];

    JXAttributeAnimation* m_idleAnimation = nullptr;
    JXAttributeStringList* m_powerupType = nullptr;
    JXAttributeStringList* m_animationBehaviour = nullptr;
    JXAttributeFloat* m_rewardCoins = nullptr;
    JXAttributeFloat* m_rewardPoints = nullptr;
};
