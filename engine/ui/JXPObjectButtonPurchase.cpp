/*
 * Sells a power-up or the removal of ads and hides the button once a one-time purchase is made. A
 * purchase without a store runs through deliverPurchase, one from a store through
 * onPurchaseCompleted. The two meet when ads are removed without a store: deliverItem then calls
 * onPurchaseCompleted with kNonStorePurchase, and that id keeps the sound from playing twice. Both
 * roads record a one-time purchase through m_lockFlag, a pointer into the lock-state table that
 * must be fetched again when the table is rebuilt.
 */
#include "JXPObjectButtonPurchase.h"

#include "JXDebugLog.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelScreen.h"
#include "JXModelSound.h"
#include "JXPAdController.h"
#include "JXPLockStateTable.h"
#include "JXPPurchaseBridge.h"
#include "JXPScoreTable.h"
#include "JXGameFieldAccess.h"
#include "JXPScreen.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenStackAccess.h"
#include "JXSound.h"
#include "JXTruncate.h"

#include <algorithm>

namespace {

constexpr char kPurchasePowerup[] = "kPurchasePowerup";
constexpr char kPurchaseRemoveAds[] = "kPurchaseRemoveAds";
constexpr char kInGameCurrency[] = "kInGameCurrency";
constexpr char kRewardedVideos[] = "kRewardedVideos";
constexpr char kRepeatable[] = "kDefault";
constexpr char kPerGamePurchase[] = "kPerGamePurchase";

// A per-game purchase counts as one-time here too; what sets it apart is that
// resetPerGamePurchases sets its flag back to true.
bool isOneTime(const JXBaseModelObjectButtonPurchase& model) { return model.getOneTimePurchase() != kRepeatable; }

}  // namespace

JXPObjectButtonPurchase* JXPObjectButtonPurchase::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButtonPurchase();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

JXPObjectButtonPurchase::JXPObjectButtonPurchase()
{
    // The callback captures this, and the same address is the key by which the destructor takes it
    // out again.
    addLockStateListener(this, [this] { refreshLockFlag(); });
}

JXPObjectButtonPurchase::~JXPObjectButtonPurchase()
{
    // The listener must go before the button dies, or the next lock-state change would call
    // refreshLockFlag on a destroyed object.
    removeLockStateListener(this);
    JXPPurchaseBridge::getInstance().clearHandler(this);
    // Its finish callback clears m_completeSound.
    JXSound* sound = m_completeSound;
    delete sound;
}

std::shared_ptr<JXBaseModelObjectButtonPurchase> JXPObjectButtonPurchase::purchaseModel() const
{
    return modelCast<JXBaseModelObjectButtonPurchase>(getModel());
}

void JXPObjectButtonPurchase::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    JXPObjectButton::setModel(model);
    const auto purchase = purchaseModel();
    if (!purchase) {
        return;
    }
    const std::string type = purchase->getType();
    if (type == kPurchasePowerup) {
        m_powerup = JXModelController::getInstance()->getModel<JXModelAssetPowerup>(purchase->getPowerupSelection());
    } else if (type == kPurchaseRemoveAds && JXPSettingsController::getInstance()->isAdsRemoved()) {
        // Ads are gone already, so there is nothing left to sell.
        hideAndDisable();
    }
    m_rewardedVideo = purchase->getPurchaseMethod() == kRewardedVideos;
    // A bought one-time button is hidden here only if its interval is at most 1. The flag is
    // fetched first, because the test reads the table entry through the pointer.
    if (isOneTime(*purchase) && purchase->getInterval() <= 1.0f) {
        refreshLockFlag();
        if (m_lockFlag && !*m_lockFlag) {
            hideAndDisable();
        }
    }
    if (const std::shared_ptr<JXModelSound> sound = purchase->getPurchaseCompleteSound()) {
        delete m_completeSound;
        m_completeSound = new JXSound(sound, 0);
        // Once the sound has finished the member is null, so playCompleteSound and the destructor,
        // which both go through it, no longer reach that sound.
        m_completeSound->setFinishCallback([this] { m_completeSound = nullptr; });
    }
}

void JXPObjectButtonPurchase::refreshLockFlag()
{
    const auto& model = getModel();
    // Keeps the address of the table's own entry, not a copy of the value, so that
    // rememberOneTimePurchase can write the purchase straight into the table.
    m_lockFlag = model ? &JXPLockStateTable::getState(model->getName()) : nullptr;
}

void JXPObjectButtonPurchase::update(float dt)
{
    JXPObjectButton::update(dt);
    const auto purchase = purchaseModel();
    // A disabled button is left alone. This is what makes hideAndDisable last: without the test,
    // the setVisible(true) below would bring a bought button back on the next update.
    if (!purchase || !isEnabled()) {
        return;
    }
    // Both conditions are asked again on every update, so the button returns when a video becomes
    // available. While either fails, the distance threshold is not looked at.
    if (m_rewardedVideo &&
        !(JXPAdController::getInstance().isRewardedVideoAvailable() && purchase->isShownThisTime())) {
        setVisible(false);
        return;
    }
    const float threshold = purchase->getVisibilityThreshold();
    if (threshold > 0.0f && JXScreenNavigatorAccess::currentGameField()) {
        // The threshold is a plain distance here, not a percentage: with 500, the button shows at
        // 499 and is hidden from 500 on.
        setVisible(threshold > JXPScoreTable::getCurrentRecord().distance.value);
    } else {
        setVisible(true);
    }
}

void JXPObjectButtonPurchase::hideAndDisable()
{
    setVisible(false);
    setEnabled(false);
}

void JXPObjectButtonPurchase::rememberOneTimePurchase(const JXBaseModelObjectButtonPurchase& model)
{
    if (!isOneTime(model)) {
        return;
    }
    // The write lands in the table entry for the model's name, so a button set up later for the
    // same name can find the purchase there.
    if (m_lockFlag) {
        *m_lockFlag = false;
    }
    hideAndDisable();
}

void JXPObjectButtonPurchase::deliverPurchase()
{
    const auto purchase = purchaseModel();
    if (!purchase) {
        return;
    }
    // Delivering may reach screens that let go of this button.
    retain();
    // payCoins runs only for coin purchases, since the first test already settles the other
    // methods. When it returns false, nothing is delivered, remembered, saved or played.
    if (purchase->getPurchaseMethod() != kInGameCurrency || JXPScoreTable::payCoins(purchase->getPrice())) {
        deliverItem(*purchase);
        rememberOneTimePurchase(*purchase);
        // Saving comes after the delivery, so that the new inventory count is already in the
        // settings.
        JXPSettingsController::getInstance()->save();
        playCompleteSound();
        if (purchase->getPurchaseMethod() == kRewardedVideos) {
            // The next interstitial comes a full interval after the video.
            for (const auto& screen : JXModelController::getInstance()->getModels<JXModelScreen>()) {
                screen->interstitialVisitCount = 0;
            }
        }
        // The coins may have changed.
        if (auto* screen = dynamic_cast<JXPScreenUi*>(JXScreenNavigatorAccess::currentUiScreen())) {
            screen->refreshUnlockCharacterButton();
        }
    }
    // This may drop the last reference and destroy the button, so no member may be touched after
    // it.
    release();
}

void JXPObjectButtonPurchase::deliverItem(const JXBaseModelObjectButtonPurchase& model)
{
    if (!model.isBuyAndUse()) {
        addToInventory(model);
        return;
    }
    const std::string type = model.getType();
    if (type == kPurchasePowerup) {
        if (auto* screen = dynamic_cast<JXPScreen*>(JXPScreen::getRunningScreen())) {
            screen->addPowerupReward(m_powerup, true);
        }
    } else if (type == kPurchaseRemoveAds) {
        // Takes the same road as a store purchase, with an id that marks it as none. The one-time
        // purchase is then remembered twice, which only writes the same values again, and the
        // nested retain and release stay balanced.
        onPurchaseCompleted(kNonStorePurchase);
    }
}

void JXPObjectButtonPurchase::addToInventory(const JXBaseModelObjectButtonPurchase& model)
{
    if (!m_powerup) {
        return;
    }
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    // The sum is made as a float because the quantity need not be whole, and turned into an int
    // only at the end. A count of 3 and a quantity of 2 give 5.
    const float count = static_cast<float>(settings->getInventoryCount(m_powerup)) + model.getQuantity();
    settings->setInventoryCount(m_powerup, truncateTo<int>(count));
}

void JXPObjectButtonPurchase::onPurchaseCompleted(const std::string& productId)
{
    const auto purchase = purchaseModel();
    if (!purchase) {
        return;
    }
    retain();
    rememberOneTimePurchase(*purchase);
    debugLog("[JXPObjectButtonPurchase] purchase did comlete: %s", productId.c_str());
    const std::string type = purchase->getType();
    // Only the power-up branch compares the id. The removal of ads must accept kNonStorePurchase
    // as well, which is no store identifier.
    if (type == kPurchasePowerup && productId == purchase->getStoreIdentifier()) {
        grantProduct(*purchase);
    } else if (type == kPurchaseRemoveAds) {
        removeAds();
    }
    JXPSettingsController::getInstance()->save();
    // deliverPurchase plays the sound of a purchase that went through no store.
    if (productId != kNonStorePurchase) {
        playCompleteSound();
    }
    release();
}

// The power-up bought in the store: used at once (on the game field, or as coins and points
// without one) or stored.
void JXPObjectButtonPurchase::grantProduct(const JXBaseModelObjectButtonPurchase& model)
{
    if (!model.isBuyAndUse()) {
        addToInventory(model);
        return;
    }
    if (auto* field = dynamic_cast<JXPScreen*>(JXGameFieldAccess::of(JXScreenNavigatorAccess::currentGameField()))) {
        // A running game field takes the power-up itself and puts it to use there.
        field->addPowerupReward(m_powerup, true);
    } else if (m_powerup && m_powerup->getPowerupType() == "kPowerupCoin") {
        // Without a game field only a coin power-up has an effect: its coins and points go
        // straight to a score record.
        JXPScoreTable::getRecord("").addReward(m_powerup->getRewardCoins(), m_powerup->getRewardPoints());
    }
}

void JXPObjectButtonPurchase::removeAds()
{
    // setModel reads this setting to hide remove-ads buttons made later. It is not saved here;
    // onPurchaseCompleted saves after this returns.
    JXPSettingsController::getInstance()->setAdsRemoved(true);
    hideAndDisable();
    // The screen may show other buttons that sell the same thing, and they have to go as well.
    if (JXPScreen* screen = JXScreenStackAccess::currentUiScreen()) {
        screen->hideRemoveAdsButtons();
    }
}

void JXPObjectButtonPurchase::playCompleteSound()
{
    if (m_completeSound) {
        m_completeSound->play(false, false);
    }
}

void resetPerGamePurchases()
{
    for (const auto& button : JXModelController::getInstance()->getModels<JXModelObjectButtonPurchase>()) {
        if (button->getOneTimePurchase() == kPerGamePurchase) {
            // Works on the table through the models, not on buttons. A button that has already
            // hidden itself does not reappear through this; one set up afterwards finds the flag
            // true.
            JXPLockStateTable::getState(button->getName()) = true;
        }
    }
}
