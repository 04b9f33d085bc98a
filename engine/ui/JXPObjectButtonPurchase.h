#pragma once
// The button of the game's own store: it buys a power-up (stored in the inventory, or used at once
// with "Buy And Use") or the removal of ads, paid by an in-app purchase, a rewarded video or the
// coins the player collected. The screen's purchase handler chooses the road by "Purchase Method"
// and ends in deliverPurchase or, through the purchase bridge, in onPurchaseCompleted.
//
// "One Time Purchase": "kDefault" is repeatable, "kPerGamePurchase" once per game (until
// resetPerGamePurchases), anything else once for good. The button remembers a one-time purchase
// only through the lock-state table entry of its model's name (false: bought); it holds that
// entry by address and fetches it again whenever the lock-state listeners run, because the
// table is rebuilt then.
//
// With a "Visibility Threshold" above 0 and a game field running, the button shows only while the
// current run's distance is below that distance. Main thread only.
#include "JXPObjectButton.h"

#include <memory>
#include <string>

class JXBaseModelObjectButtonPurchase;
class JXModelAssetPowerup;
class JXSound;

class JXPObjectButtonPurchase : public JXPObjectButton {
public:
    // The product id onPurchaseCompleted gets for a purchase that went through no store.
    static constexpr char kNonStorePurchase[] = "non IAP purchase";

    // A button with these images and an empty menu callback, registered with the lock-state
    // listeners until it dies. Autoreleased.
    static JXPObjectButtonPurchase* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    // Leaves the lock-state listeners and the purchase bridge, and deletes the purchase-complete
    // sound.
    ~JXPObjectButtonPurchase() override;

    void update(float dt) override;
    // Finds what is bought, hides a button whose purchase is done, and makes the sound.
    void setModel(const std::shared_ptr<JXModelObjectButton>& model) override;

    // A purchase that needs no store: the coins are paid (an in-game-currency purchase the coins
    // do not cover does nothing), the item delivered, the purchase remembered and saved.
    void deliverPurchase();
    // The purchase bridge's handler: grants the product when the product id is the model's
    // "Store Identifier" (the removal of ads whatever the id), remembers and saves.
    void onPurchaseCompleted(const std::string& productId);
    // The lock flag again from the lock-state table; none without a model.
    void refreshLockFlag();

    const std::shared_ptr<JXModelAssetPowerup>& getPowerup() const { return m_powerup; }
    bool isRewardedVideoButton() const { return m_rewardedVideo; }
    // The lock-state entry of the model's name (false once a one-time purchase is made), or null.
    const bool* getLockFlag() const { return m_lockFlag; }
    JXSound* getPurchaseCompleteSound() const { return m_completeSound; }

private:
    JXPObjectButtonPurchase();

    // The purchase button model, or null when the model is of another kind.
    std::shared_ptr<JXBaseModelObjectButtonPurchase> purchaseModel() const;
    void hideAndDisable();
    // For a one-time purchase: the lock flag becomes false and the button goes away.
    void rememberOneTimePurchase(const JXBaseModelObjectButtonPurchase& model);
    // The steps of deliverPurchase and onPurchaseCompleted.
    void deliverItem(const JXBaseModelObjectButtonPurchase& model);
    void grantProduct(const JXBaseModelObjectButtonPurchase& model);
    void addToInventory(const JXBaseModelObjectButtonPurchase& model);
    void removeAds();
    void playCompleteSound();

    std::shared_ptr<JXModelAssetPowerup> m_powerup;
    bool m_rewardedVideo = false;
    bool* m_lockFlag = nullptr;
    JXSound* m_completeSound = nullptr;  // owned; its finish callback clears this
};

// Makes every per-game purchase ("kPerGamePurchase") of the store's purchase buttons available
// again; a 2D game calls it when it starts or restarts.
void resetPerGamePurchases();
