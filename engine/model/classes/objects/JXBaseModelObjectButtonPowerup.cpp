/*
 * Turns the button's action into a power-up choice and adds attributes for its label, layering and
 * refills. The action attribute is renamed, not replaced, so the inherited getAction still
 * delivers the text from which the selection number is parsed. That rename ties the constructors
 * together: the table places rows by the new name, and a copy has to find the action under it.
 */
#include "JXBaseModelObjectButtonPowerup.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

namespace {
const std::string kButtonPowerupEmpty;
}  // namespace

using JXBaseModelObjectButtonPowerupRow = JXAttributeRow<JXBaseModelObjectButtonPowerup>;

// The first three stand right after the button's "Action", renamed "Powerup Selection".
constinit const JXBaseModelObjectButtonPowerupRow JXBaseModelObjectButtonPowerup::kAttributes[] = {
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_forceActionOnPress>("Force Action on Press").after("Powerup Selection"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_layering>("Layering").after("Force Action on Press"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_visibilityThreshold>("Visibility Threshold").after("Layering"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_labelOffset>("Label Offset"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_labelScale>("Label Scale", 0.5f),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_labelVerticalSpacing>("Label Vertical Spacing", 100.0f),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_unlimitedUse>("Unlimited Use"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_maxRefill>("Max Refill", 3.0f),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_refillTimeout>("Refill Timeout"),
    JXBaseModelObjectButtonPowerupRow::of<&JXBaseModelObjectButtonPowerup::m_refillAtStart>("Refill At Start"),
};

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const std::string& name)
    : JXModelObjectButton(name)
{
    // Must run before createAttributes: the row "Force Action on Press" is placed after "Powerup
    // Selection", and "Layering" and "Visibility Threshold" follow in a chain from there.
    getActionAttribute()->setName("Powerup Selection", true);
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectButtonPowerup::JXBaseModelObjectButtonPowerup(const JXBaseModelObjectButtonPowerup& source)
    : JXModelObjectButton(source)
{
    bindAttributes(*this, kAttributes);
    // The base copy constructor looks for "Action", a name the copied attribute no longer has.
    // Without this line getAction, and with it getPowerupSelection, would not reach the copy's own
    // text.
    bindAction(getAttribute<JXAttributeStringList>("Powerup Selection"));
}

// Parsed from the text on each call, so a changed selection takes effect at once.
int JXBaseModelObjectButtonPowerup::getPowerupSelection() const { return parseLeadingInt(getAction()); }
bool JXBaseModelObjectButtonPowerup::isForceActionOnPress() const
{
    return m_forceActionOnPress && m_forceActionOnPress->getValue();
}
const std::string& JXBaseModelObjectButtonPowerup::getLayering() const { return m_layering ? m_layering->getValue() : kButtonPowerupEmpty; }
// Exact match; any other text, the empty fallback included, counts as not above the character.
bool JXBaseModelObjectButtonPowerup::isLayeringAboveCharacter() const { return getLayering() == "kAboveCharacter"; }
float JXBaseModelObjectButtonPowerup::getVisibilityThreshold() const
{
    return m_visibilityThreshold ? m_visibilityThreshold->getValue() : 0.0f;
}
fw::Vec2 JXBaseModelObjectButtonPowerup::getLabelOffset() const { return m_labelOffset ? m_labelOffset->getValue() : fw::Vec2(); }
// The 0 stands for a missing attribute only; the table row carries 0.5. The vertical spacing (100)
// and "Max Refill" (3) likewise fall back to 0 and not to their table values.
float JXBaseModelObjectButtonPowerup::getLabelScale() const { return m_labelScale ? m_labelScale->getValue() : 0.0f; }
float JXBaseModelObjectButtonPowerup::getLabelVerticalSpacing() const
{
    return m_labelVerticalSpacing ? m_labelVerticalSpacing->getValue() : 0.0f;
}
bool JXBaseModelObjectButtonPowerup::isUnlimitedUse() const { return m_unlimitedUse && m_unlimitedUse->getValue(); }
float JXBaseModelObjectButtonPowerup::getMaxRefill() const { return m_maxRefill ? m_maxRefill->getValue() : 0.0f; }
float JXBaseModelObjectButtonPowerup::getRefillTimeout() const { return m_refillTimeout ? m_refillTimeout->getValue() : 0.0f; }
bool JXBaseModelObjectButtonPowerup::isRefillAtStart() const { return m_refillAtStart && m_refillAtStart->getValue(); }
