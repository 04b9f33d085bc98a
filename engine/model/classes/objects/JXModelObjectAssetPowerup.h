#pragma once
// A power-up placed on a 2D game field: a collectable whose values come from its power-up asset.
// On an asset of another type every forwarding getter answers empty, or the value a new power-up
// asset has.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXModelAnimation;
class JXModelAssetPowerup;
class JXModelSound;

class JXModelObjectAssetPowerup : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectAssetPowerup, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectAssetPowerup)

public:
    static std::shared_ptr<JXModelObjectAssetPowerup> create()
    {
        return makeModel<JXModelObjectAssetPowerup>("");
    }

    // The power-up asset's "Idle Sound".
    std::shared_ptr<JXModelSound> getIdleSound() const override;

    // The asset when it is exactly a power-up asset; else empty.
    std::shared_ptr<JXModelAssetPowerup> getPowerupAsset() const;

    std::string getAnimationBehaviour() const;
    std::string getAnimationPlacement() const;
    std::string getPowerupType() const;
    // The floats truncated toward zero.
    int getAppearanceChance() const;
    int getRewardCoins() const;
    int getRewardPoints() const;
    bool isShowCoinReward() const;
    bool isShowPointsReward() const;
    float getCameraFlash() const;
    float getCameraShake() const;
    float getDuration() const;
    std::shared_ptr<JXModelAnimation> getIdleAnimation() const;
    std::shared_ptr<JXModelAnimation> getStartAnimation() const;
    std::shared_ptr<JXModelSound> getStartSound() const;
    std::shared_ptr<JXModelSound> getEndSound() const;

protected:
    explicit JXModelObjectAssetPowerup(const std::string& name) : JXModelObjectAsset(name) {}
    JXModelObjectAssetPowerup(const JXModelObjectAssetPowerup& source) : JXModelObjectAsset(source) {}
};
