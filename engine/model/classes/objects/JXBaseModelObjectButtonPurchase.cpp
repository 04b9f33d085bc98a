/*
 * Binds the settings of a purchase button to typed fields and hands them out through getters. One
 * table drives both ways of construction: a new button creates its attributes from it, a copy
 * looks up those its base has already copied. The chosen power-up has no row there, being the base
 * button's action under another name, so both constructors treat it separately. Getters accept an
 * unbound field and then return zero, false, null or an empty text.
 */
#include "JXBaseModelObjectButtonPurchase.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXStringUtils.h"

namespace {
// Getters that return a reference fall back to this string because it outlives the call; a
// temporary in its place would leave the caller with a dangling reference.
const std::string kButtonPurchaseEmpty;
}  // namespace

using JXBaseModelObjectButtonPurchaseRow = JXAttributeRow<JXBaseModelObjectButtonPurchase>;

// The first two stand right after the button's "Action", renamed "Powerup Selection".
constinit const JXBaseModelObjectButtonPurchaseRow JXBaseModelObjectButtonPurchase::kAttributes[] = {
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_type>("Type").after("Powerup Selection"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_visibilityThreshold>("Visibility Threshold").after("Type"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_buyAndUse>("Buy And Use"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_quantity>("Quantity", 1.0f),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_purchaseComplete>("Purchase Complete"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_purchaseMethod>("Purchase Method"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_price>("Price"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_oneTimePurchase>("One Time Purchase"),
    JXBaseModelObjectButtonPurchaseRow::of<&JXBaseModelObjectButtonPurchase::m_storeIdentifier>("Store Identifier"),
};

JXBaseModelObjectButtonPurchase::JXBaseModelObjectButtonPurchase(const std::string& name)
    : JXModelObjectButton(name)
{
    // The rename has to come before createAttributes: the "Type" row asks to be placed after
    // "Powerup Selection", a name the action carries only from here on.
    getActionAttribute()->setName("Powerup Selection");
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectButtonPurchase::JXBaseModelObjectButtonPurchase(const JXBaseModelObjectButtonPurchase& source)
    : JXModelObjectButton(source)
{
    bindAttributes(*this, kAttributes);
    // The base class knows this attribute as "Action", a name the copied one no longer has, so the
    // action is bound again under its new name. getPowerupSelection reads through this binding.
    bindAction(getAttribute<JXAttributeStringList>("Powerup Selection"));
}

int JXBaseModelObjectButtonPurchase::getPowerupSelection() const { return parseLeadingInt(getAction()); }
std::string JXBaseModelObjectButtonPurchase::getType() const { return m_type ? m_type->getValue() : std::string(); }
float JXBaseModelObjectButtonPurchase::getVisibilityThreshold() const
{
    return m_visibilityThreshold ? m_visibilityThreshold->getValue() : 0.0f;
}
bool JXBaseModelObjectButtonPurchase::isBuyAndUse() const { return m_buyAndUse && m_buyAndUse->getValue(); }
// A new button starts with a quantity of 1 from the table; the 0 here stands for a field with no
// attribute behind it.
float JXBaseModelObjectButtonPurchase::getQuantity() const { return m_quantity ? m_quantity->getValue() : 0.0f; }
std::shared_ptr<JXModelSound> JXBaseModelObjectButtonPurchase::getPurchaseCompleteSound() const
{
    return m_purchaseComplete ? m_purchaseComplete->getValue() : nullptr;
}
const std::string& JXBaseModelObjectButtonPurchase::getPurchaseMethod() const
{
    return m_purchaseMethod ? m_purchaseMethod->getValue() : kButtonPurchaseEmpty;
}
float JXBaseModelObjectButtonPurchase::getPrice() const { return m_price ? m_price->getValue() : 0.0f; }
const std::string& JXBaseModelObjectButtonPurchase::getOneTimePurchase() const
{
    return m_oneTimePurchase ? m_oneTimePurchase->getValue() : kButtonPurchaseEmpty;
}
const std::string& JXBaseModelObjectButtonPurchase::getStoreIdentifier() const
{
    return m_storeIdentifier ? m_storeIdentifier->getValue() : kButtonPurchaseEmpty;
}
