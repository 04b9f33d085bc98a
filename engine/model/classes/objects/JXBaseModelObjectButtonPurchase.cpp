#include "JXBaseModelObjectButtonPurchase.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXStringUtils.h"

namespace {
const std::string kButtonPurchaseEmpty;
}  // namespace

JXBaseModelObjectButtonPurchase::JXBaseModelObjectButtonPurchase(const std::string& name)
    : JXModelObjectButton(name)
{
    JXAttributeStringList* selection = getActionAttribute();
    selection->setName("Powerup Selection");
    m_type = new JXAttributeStringList("Type", nullptr);
    m_visibilityThreshold = new JXAttributeFloat("Visibility Threshold", nullptr);
    insertAttributesAfter(selection, {m_type, m_visibilityThreshold});

    m_buyAndUse = new JXAttributeBool("Buy And Use", this);
    m_quantity = new JXAttributeFloat("Quantity", this);
    m_quantity->setValue(1.0f, true);
    m_purchaseComplete = new JXAttributeSound("Purchase Complete", this);
    m_purchaseMethod = new JXAttributeStringList("Purchase Method", this);
    m_price = new JXAttributeFloat("Price", this);
    m_oneTimePurchase = new JXAttributeStringList("One Time Purchase", this);
    m_storeIdentifier = new JXAttributeString("Store Identifier", this);
}

JXBaseModelObjectButtonPurchase::JXBaseModelObjectButtonPurchase(const JXBaseModelObjectButtonPurchase& source)
    : JXModelObjectButton(source)
    , m_type(getAttribute<JXAttributeStringList>("Type"))
    , m_visibilityThreshold(getAttribute<JXAttributeFloat>("Visibility Threshold"))
    , m_buyAndUse(getAttribute<JXAttributeBool>("Buy And Use"))
    , m_quantity(getAttribute<JXAttributeFloat>("Quantity"))
    , m_purchaseComplete(getAttribute<JXAttributeSound>("Purchase Complete"))
    , m_purchaseMethod(getAttribute<JXAttributeStringList>("Purchase Method"))
    , m_price(getAttribute<JXAttributeFloat>("Price"))
    , m_oneTimePurchase(getAttribute<JXAttributeStringList>("One Time Purchase"))
    , m_storeIdentifier(getAttribute<JXAttributeString>("Store Identifier"))
{
    bindAction(getAttribute<JXAttributeStringList>("Powerup Selection"));
}

int JXBaseModelObjectButtonPurchase::getPowerupSelection() const { return parseLeadingInt(getAction()); }
std::string JXBaseModelObjectButtonPurchase::getType() const { return m_type ? m_type->getValue() : std::string(); }
float JXBaseModelObjectButtonPurchase::getVisibilityThreshold() const
{
    return m_visibilityThreshold ? m_visibilityThreshold->getValue() : 0.0f;
}
bool JXBaseModelObjectButtonPurchase::isBuyAndUse() const { return m_buyAndUse && m_buyAndUse->getValue(); }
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
