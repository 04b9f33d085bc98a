#pragma once
// Generated half of the purchase button: what it buys ("Type": "kPurchaseRemoveAds",
// "kPurchasePowerup"; for power-ups the one named by "Powerup Selection", the button's "Action"
// renamed), how ("Purchase Method": "kInAppPurchase", "kRewardedVideos", "kInGameCurrency") and
// at which price in coins.
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSound;
class JXAttributeString;
class JXAttributeStringList;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectButtonPurchase : public JXModelObjectButton {
public:
    // "Powerup Selection" read as a decimal integer; 0 when the text does not begin with a number.
    int getPowerupSelection() const;
    std::string getType() const;
    float getVisibilityThreshold() const;
    // The bought item is applied at once instead of stored.
    bool isBuyAndUse() const;
    // Amount added to the inventory.
    float getQuantity() const;
    std::shared_ptr<JXModelSound> getPurchaseCompleteSound() const;
    const std::string& getPurchaseMethod() const;
    float getPrice() const;
    // "kPerGamePurchase" marks a purchase valid for one game.
    const std::string& getOneTimePurchase() const;
    // Product identifier in the platform store.
    const std::string& getStoreIdentifier() const;

protected:
    explicit JXBaseModelObjectButtonPurchase(const std::string& name);
    JXBaseModelObjectButtonPurchase(const JXBaseModelObjectButtonPurchase& source);

private:
    static const JXAttributeRow<JXBaseModelObjectButtonPurchase> kAttributes[];

    JXAttributeStringList* m_type = nullptr;
    JXAttributeFloat* m_visibilityThreshold = nullptr;
    JXAttributeBool* m_buyAndUse = nullptr;
    JXAttributeFloat* m_quantity = nullptr;
    JXAttributeSound* m_purchaseComplete = nullptr;
    JXAttributeStringList* m_purchaseMethod = nullptr;
    JXAttributeFloat* m_price = nullptr;
    JXAttributeStringList* m_oneTimePurchase = nullptr;
    JXAttributeString* m_storeIdentifier = nullptr;
};
