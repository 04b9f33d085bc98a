/*
 * Answers questions about a placed power-up from its asset, in the same manner as the character
 * object: narrow the asset by exact class, look up the attribute by name and class, return its
 * value or a fallback. Numbers meant as whole amounts are cut to int on the way out; the others
 * keep their fraction.
 */
#include "JXModelObjectAssetPowerup.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelAssetPowerup.h"

std::shared_ptr<JXModelAssetPowerup> JXModelObjectAssetPowerup::getPowerupAsset() const
{
    // Any other kind of asset gives an empty pointer here, which forwardedValue accepts and
    // answers with its fallback.
    return modelCastExact<JXModelAssetPowerup>(getAsset());
}

// Replaces the base answer, which is empty, so code holding a plain asset object still gets this
// sound.
std::shared_ptr<JXModelSound> JXModelObjectAssetPowerup::getIdleSound() const
{
    return forwardedValue<JXAttributeSound>(getPowerupAsset().get(), "Idle Sound");
}

std::string JXModelObjectAssetPowerup::getAnimationBehaviour() const
{
    // The list attribute's value is returned as a string copy, so it stays usable after the asset
    // is replaced; the fallback is an empty string.
    return forwardedValue<JXAttributeStringList>(getPowerupAsset().get(), "Animation Behaviour");
}

std::string JXModelObjectAssetPowerup::getAnimationPlacement() const
{
    return forwardedValue<JXAttributeStringList>(getPowerupAsset().get(), "Animation Placement");
}

std::string JXModelObjectAssetPowerup::getPowerupType() const
{
    return forwardedValue<JXAttributeStringList>(getPowerupAsset().get(), "Powerup Type");
}

int JXModelObjectAssetPowerup::getAppearanceChance() const
{
    // The fraction is dropped, not rounded: 49.9 gives 49 and 0.9 gives 0. Without a power-up
    // asset the float fallback of 0 becomes 0.
    return truncateTowardZero(forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Appearance Chance"));
}

int JXModelObjectAssetPowerup::getRewardCoins() const
{
    return truncateTowardZero(forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Reward Coins"));
}

int JXModelObjectAssetPowerup::getRewardPoints() const
{
    return truncateTowardZero(forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Reward Points"));
}

bool JXModelObjectAssetPowerup::isShowCoinReward() const
{
    // The lower-case words belong to the attribute's name, unlike those of "Reward Coins"; keep
    // the spelling the asset uses.
    return forwardedValue<JXAttributeBool>(getPowerupAsset().get(), "Show coin reward");
}

bool JXModelObjectAssetPowerup::isShowPointsReward() const
{
    return forwardedValue<JXAttributeBool>(getPowerupAsset().get(), "Show points reward");
}

float JXModelObjectAssetPowerup::getCameraFlash() const
{
    return forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Camera Flash");
}

float JXModelObjectAssetPowerup::getCameraShake() const
{
    return forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Camera Shake");
}

float JXModelObjectAssetPowerup::getDuration() const
{
    // Stays a float, so 2.5 is returned as 2.5, where the reward getters would give 2.
    return forwardedValue<JXAttributeFloat>(getPowerupAsset().get(), "Duration");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetPowerup::getIdleAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getPowerupAsset().get(), "Idle Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetPowerup::getStartAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getPowerupAsset().get(), "Start Animation");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetPowerup::getStartSound() const
{
    return forwardedValue<JXAttributeSound>(getPowerupAsset().get(), "Start Sound");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetPowerup::getEndSound() const
{
    return forwardedValue<JXAttributeSound>(getPowerupAsset().get(), "End Sound");
}
