#include "JXBaseModelObjectButtonPowerup.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXStringUtils.h"

namespace {
const std::string kButtonPowerupEmpty;
}  // namespace

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const std::string& name)
    : JXModelObjectButton(name)
{
    JXAttributeStringList* selection = getActionAttribute();
    selection->setName("Powerup Selection", true);
    m_forceActionOnPress = new JXAttributeBool("Force Action on Press", nullptr);
    m_layering = new JXAttributeStringList("Layering", nullptr);
    m_visibilityThreshold = new JXAttributeFloat("Visibility Threshold", nullptr);
    insertAttributesAfter(selection, {m_forceActionOnPress, m_layering, m_visibilityThreshold});

    m_labelOffset = new JXAttributePoint("Label Offset", this);
    m_labelScale = new JXAttributeFloat("Label Scale", this);
    m_labelScale->setValue(0.5f, true);
    m_labelVerticalSpacing = new JXAttributeFloat("Label Vertical Spacing", this);
    m_labelVerticalSpacing->setValue(100.0f, true);
    m_unlimitedUse = new JXAttributeBool("Unlimited Use", this);
    m_maxRefill = new JXAttributeFloat("Max Refill", this);
    m_maxRefill->setValue(3.0f, true);
    m_refillTimeout = new JXAttributeFloat("Refill Timeout", this);
    m_refillAtStart = new JXAttributeBool("Refill At Start", this);
}

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const JXBaseModelObjectButtonPowerup& source)
    : JXModelObjectButton(source)
    , m_forceActionOnPress(getAttribute<JXAttributeBool>("Force Action on Press"))
    , m_layering(getAttribute<JXAttributeStringList>("Layering"))
    , m_visibilityThreshold(getAttribute<JXAttributeFloat>("Visibility Threshold"))
    , m_labelOffset(getAttribute<JXAttributePoint>("Label Offset"))
    , m_labelScale(getAttribute<JXAttributeFloat>("Label Scale"))
    , m_labelVerticalSpacing(getAttribute<JXAttributeFloat>("Label Vertical Spacing"))
    , m_unlimitedUse(getAttribute<JXAttributeBool>("Unlimited Use"))
    , m_maxRefill(getAttribute<JXAttributeFloat>("Max Refill"))
    , m_refillTimeout(getAttribute<JXAttributeFloat>("Refill Timeout"))
    , m_refillAtStart(getAttribute<JXAttributeBool>("Refill At Start"))
{
    bindAction(getAttribute<JXAttributeStringList>("Powerup Selection"));
}

int JXBaseModelObjectButtonPowerup::getPowerupSelection() const { return parseLeadingInt(getAction()); }
bool JXBaseModelObjectButtonPowerup::isForceActionOnPress() const
{
    return m_forceActionOnPress && m_forceActionOnPress->getValue();
}
const std::string& JXBaseModelObjectButtonPowerup::getLayering() const { return m_layering ? m_layering->getValue() : kButtonPowerupEmpty; }
bool JXBaseModelObjectButtonPowerup::isLayeringAboveCharacter() const { return getLayering() == "kAboveCharacter"; }
float JXBaseModelObjectButtonPowerup::getVisibilityThreshold() const
{
    return m_visibilityThreshold ? m_visibilityThreshold->getValue() : 0.0f;
}
fw::Vec2 JXBaseModelObjectButtonPowerup::getLabelOffset() const { return m_labelOffset ? m_labelOffset->getValue() : fw::Vec2(); }
float JXBaseModelObjectButtonPowerup::getLabelScale() const { return m_labelScale ? m_labelScale->getValue() : 0.0f; }
float JXBaseModelObjectButtonPowerup::getLabelVerticalSpacing() const
{
    return m_labelVerticalSpacing ? m_labelVerticalSpacing->getValue() : 0.0f;
}
bool JXBaseModelObjectButtonPowerup::isUnlimitedUse() const { return m_unlimitedUse && m_unlimitedUse->getValue(); }
float JXBaseModelObjectButtonPowerup::getMaxRefill() const { return m_maxRefill ? m_maxRefill->getValue() : 0.0f; }
float JXBaseModelObjectButtonPowerup::getRefillTimeout() const { return m_refillTimeout ? m_refillTimeout->getValue() : 0.0f; }
bool JXBaseModelObjectButtonPowerup::isRefillAtStart() const { return m_refillAtStart && m_refillAtStart->getValue(); }
