/*
 * Sets up the power-up's attributes from one long table and reads them in two ways. The few with a
 * member pointer have their own getters, while the gameplay tuning values are fetched by name
 * through the protected helpers for derived classes. Both ways fall back to a neutral value when
 * the attribute is missing. Renaming a row therefore also means changing the lookups that use its
 * name, since the compiler cannot notice a mismatch.
 */
#include "JXBaseModelAssetPowerup.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"
#include "JXTruncate.h"

namespace {
// Returned by reference from the two string getters, so it must live as long as the program and
// not be a temporary.
const std::string kAssetPowerupEmpty;
}  // namespace

using JXBaseModelAssetPowerupRow = JXAttributeRow<JXBaseModelAssetPowerup>;

// The type given to a "named" row must agree with the helper used to read it: "Gravity" is a point
// and goes through pointValue, while "Friction" is a float and goes through floatValue. Copy names
// exactly, including case: "Show coin reward" is not written like "Reward Coins".
constinit const JXBaseModelAssetPowerupRow JXBaseModelAssetPowerup::kAttributes[] = {
    JXBaseModelAssetPowerupRow::of<&JXBaseModelAssetPowerup::m_idleAnimation>("Idle Animation"),
    JXBaseModelAssetPowerupRow::of<&JXBaseModelAssetPowerup::m_powerupType>("Powerup Type"),
    JXBaseModelAssetPowerupRow::named<JXAttributeAnimation>("Start Animation"),
    JXBaseModelAssetPowerupRow::named<JXAttributeStringList>("Animation Placement"),
    JXBaseModelAssetPowerupRow::of<&JXBaseModelAssetPowerup::m_animationBehaviour>("Animation Behaviour"),
    JXBaseModelAssetPowerupRow::named<JXAttributeSound>("Idle Sound"),
    JXBaseModelAssetPowerupRow::named<JXAttributeSound>("Start Sound"),
    JXBaseModelAssetPowerupRow::named<JXAttributeSound>("End Sound"),
    JXBaseModelAssetPowerupRow::of<&JXBaseModelAssetPowerup::m_rewardCoins>("Reward Coins"),
    JXBaseModelAssetPowerupRow::named<JXAttributeBool>("Show coin reward"),
    JXBaseModelAssetPowerupRow::of<&JXBaseModelAssetPowerup::m_rewardPoints>("Reward Points"),
    JXBaseModelAssetPowerupRow::named<JXAttributeBool>("Show points reward"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Duration"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Appearance Chance"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Camera Shake"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Camera Flash"),
    JXBaseModelAssetPowerupRow::named<JXAttributePoint>("Max Speed"),
    JXBaseModelAssetPowerupRow::named<JXAttributePoint>("Gravity"),
    JXBaseModelAssetPowerupRow::named<JXAttributePoint>("Jump Force"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Jump Counter"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Jump Timeout"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Ground Threshold"),
    JXBaseModelAssetPowerupRow::named<JXAttributeBool>("Jump From Ground"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Right Lean Force"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Left Lean Force"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Game Speed Min"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Game Speed Max"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Speed Increase"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Friction"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Time Warp"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Velocity Drag"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Rotation Drag"),
    JXBaseModelAssetPowerupRow::named<JXAttributePoint>("Bounce Force"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Bounce"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Score Multiplier"),
    JXBaseModelAssetPowerupRow::named<JXAttributePoint>("Air Drag"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Platform Friction"),
    JXBaseModelAssetPowerupRow::named<JXAttributeFloat>("Game Direction"),
    JXBaseModelAssetPowerupRow::named<JXAttributeBool>("Fixed Rotation"),
};

JXBaseModelAssetPowerup::JXBaseModelAssetPowerup(const std::string& name)
    : JXModelAsset(name)
{
    createAttributes(*this, kAttributes);
    // Found by name because this row has no member. The result is used without a null check, which
    // relies on createAttributes having just made a float attribute of this name; renaming or
    // retyping the row breaks the constructor.
    JXAttributeFloat* groundThreshold = floatAttribute("Ground Threshold");
    // Being empty is allowed first and set second. A new power-up thus starts with no ground
    // threshold at all, which is a different state from a threshold of 0.
    groundThreshold->setCanBeEmpty(true, true);
    groundThreshold->setEmpty(true);
}

JXBaseModelAssetPowerup::JXBaseModelAssetPowerup(const JXBaseModelAssetPowerup& source)
    : JXModelAsset(source)
{
    // The empty state of "Ground Threshold" is not set again here, so a copy does not force it on
    // a source that had a threshold.
    bindAttributes(*this, kAttributes);
}

const std::string& JXBaseModelAssetPowerup::getPowerupType() const { return m_powerupType ? m_powerupType->getValue() : kAssetPowerupEmpty; }
const std::string& JXBaseModelAssetPowerup::getAnimationBehaviour() const
{
    return m_animationBehaviour ? m_animationBehaviour->getValue() : kAssetPowerupEmpty;
}
// A reward of 2.9 gives 2 and one of -2.9 gives -2; a missing attribute gives 0.
int JXBaseModelAssetPowerup::getRewardCoins() const { return m_rewardCoins ? truncateTo<int>(m_rewardCoins->getValue()) : 0; }
int JXBaseModelAssetPowerup::getRewardPoints() const { return m_rewardPoints ? truncateTo<int>(m_rewardPoints->getValue()) : 0; }

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetPowerup::getDisplayModel() const
{
    // The container comes straight from the attribute, and is empty if the attribute is missing.
    return m_idleAnimation ? m_idleAnimation->getSpriteContainer() : nullptr;
}

// Unlike the value helpers, this hands out the attribute itself, so a caller can ask for or change
// more than its number. The result can be null and has to be checked.
JXAttributeFloat* JXBaseModelAssetPowerup::floatAttribute(const char* name) const { return getAttribute<JXAttributeFloat>(name); }

// A misspelled name gives 0 without any error, just like an attribute whose value is 0. Use
// floatAttribute where the difference matters.
float JXBaseModelAssetPowerup::floatValue(const char* name) const
{
    const JXAttributeFloat* attribute = floatAttribute(name);
    return attribute ? attribute->getValue() : 0.0f;
}

fw::Vec2 JXBaseModelAssetPowerup::pointValue(const char* name) const
{
    const JXAttributePoint* attribute = getAttribute<JXAttributePoint>(name);
    // A missing point gives a default-constructed vector, returned by value like any other result.
    return attribute ? attribute->getValue() : fw::Vec2();
}

bool JXBaseModelAssetPowerup::boolValue(const char* name) const
{
    // False stands for a missing attribute as well as for one that is switched off.
    const JXAttributeBool* attribute = getAttribute<JXAttributeBool>(name);
    return attribute && attribute->getValue();
}
