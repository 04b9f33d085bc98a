#include "JXBaseModelAssetPowerup.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXModelSpriteContainer.h"
#include "JXTruncate.h"

namespace {
const std::string kAssetPowerupEmpty;
}  // namespace

JXBaseModelAssetPowerup::JXBaseModelAssetPowerup(const std::string& name)
    : JXModelAsset(name)
{
    m_idleAnimation = new JXAttributeAnimation("Idle Animation", this);
    m_powerupType = new JXAttributeStringList("Powerup Type", this);
    new JXAttributeAnimation("Start Animation", this);
    new JXAttributeStringList("Animation Placement", this);
    m_animationBehaviour = new JXAttributeStringList("Animation Behaviour", this);
    for (const char* sound : {"Idle Sound", "Start Sound", "End Sound"}) {
        new JXAttributeSound(sound, this);
    }
    m_rewardCoins = new JXAttributeFloat("Reward Coins", this);
    new JXAttributeBool("Show coin reward", this);
    m_rewardPoints = new JXAttributeFloat("Reward Points", this);
    new JXAttributeBool("Show points reward", this);
    for (const char* value : {"Duration", "Appearance Chance", "Camera Shake", "Camera Flash"}) {
        new JXAttributeFloat(value, this);
    }
    new JXAttributePoint("Max Speed", this);
    new JXAttributePoint("Gravity", this);
    new JXAttributePoint("Jump Force", this);
    new JXAttributeFloat("Jump Counter", this);
    new JXAttributeFloat("Jump Timeout", this);
    auto* groundThreshold = new JXAttributeFloat("Ground Threshold", this);
    groundThreshold->setCanBeEmpty(true, true);
    groundThreshold->setEmpty(true);
    new JXAttributeBool("Jump From Ground", this);
    for (const char* value : {"Right Lean Force", "Left Lean Force", "Game Speed Min", "Game Speed Max", "Speed Increase",
                              "Friction", "Time Warp", "Velocity Drag", "Rotation Drag"}) {
        new JXAttributeFloat(value, this);
    }
    new JXAttributePoint("Bounce Force", this);
    new JXAttributeFloat("Bounce", this);
    new JXAttributeFloat("Score Multiplier", this);
    new JXAttributePoint("Air Drag", this);
    new JXAttributeFloat("Platform Friction", this);
    new JXAttributeFloat("Game Direction", this);
    new JXAttributeBool("Fixed Rotation", this);
}

JXBaseModelAssetPowerup::JXBaseModelAssetPowerup(const JXBaseModelAssetPowerup& source)
    : JXModelAsset(source)
    , m_idleAnimation(getAttribute<JXAttributeAnimation>("Idle Animation"))
    , m_powerupType(getAttribute<JXAttributeStringList>("Powerup Type"))
    , m_animationBehaviour(getAttribute<JXAttributeStringList>("Animation Behaviour"))
    , m_rewardCoins(getAttribute<JXAttributeFloat>("Reward Coins"))
    , m_rewardPoints(getAttribute<JXAttributeFloat>("Reward Points"))
{
}

const std::string& JXBaseModelAssetPowerup::getPowerupType() const { return m_powerupType ? m_powerupType->getValue() : kAssetPowerupEmpty; }
const std::string& JXBaseModelAssetPowerup::getAnimationBehaviour() const
{
    return m_animationBehaviour ? m_animationBehaviour->getValue() : kAssetPowerupEmpty;
}
int JXBaseModelAssetPowerup::getRewardCoins() const { return m_rewardCoins ? truncateTo<int>(m_rewardCoins->getValue()) : 0; }
int JXBaseModelAssetPowerup::getRewardPoints() const { return m_rewardPoints ? truncateTo<int>(m_rewardPoints->getValue()) : 0; }

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetPowerup::getDisplayModel() const
{
    return m_idleAnimation ? m_idleAnimation->getSpriteContainer() : nullptr;
}

JXAttributeFloat* JXBaseModelAssetPowerup::floatAttribute(const char* name) const { return getAttribute<JXAttributeFloat>(name); }

float JXBaseModelAssetPowerup::floatValue(const char* name) const
{
    const JXAttributeFloat* attribute = floatAttribute(name);
    return attribute ? attribute->getValue() : 0.0f;
}

fw::Vec2 JXBaseModelAssetPowerup::pointValue(const char* name) const
{
    const JXAttributePoint* attribute = getAttribute<JXAttributePoint>(name);
    return attribute ? attribute->getValue() : fw::Vec2();
}

bool JXBaseModelAssetPowerup::boolValue(const char* name) const
{
    const JXAttributeBool* attribute = getAttribute<JXAttributeBool>(name);
    return attribute && attribute->getValue();
}
