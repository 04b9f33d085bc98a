/*
 * Keeps a button in step with its entry in the lock-state table. m_lockFlag points at the entry
 * and m_locked is the copy the images were built for; update compares the two, so a change made
 * elsewhere shows in the next frame. A tap on a locked button starts a purchase, and both the
 * store and the coin path end in onPurchased, which clears the entry and may call activate again.
 * A tap on an unlocked one sets the destination and runs the base activate.
 */
#include "JXPObjectButtonLock.h"

#include "JXGraphicsUtils.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectLockButton.h"
#include "JXModelSpriteContainer.h"
#include "JXPLockStateTable.h"
#include "JXPPurchaseBridge.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPSettingsController.h"
#include "JXServices.h"

#include <functional>

namespace {

constexpr float kButtonLockSelectedImageSpeed = 0.2f;
const fw::Color3B kButtonLockPressedTint(128, 128, 128);
const fw::Color3B kButtonLockDisabledTint(60, 60, 60);

fw::Sprite* buttonLockTinted(fw::Sprite* sprite, const fw::Color3B& tint)
{
    if (sprite) {
        sprite->setColor(tint);
    }
    return sprite;
}

// The navigator that is installed (tests make their own), else the process-wide one.
JXPScreenNavigator* navigator()
{
    // The cast gives null both when nothing is installed and when the installed navigator is of
    // another class.
    if (auto* installed = dynamic_cast<JXPScreenNavigator*>(JXScreenNavigatorAccess::getInstalled())) {
        return installed;
    }
    return JXPScreenNavigator::getInstance();
}

}  // namespace

JXPObjectButtonLock::JXPObjectButtonLock()
{
    addLockStateListener(this, [this] { refreshLockFlag(); });
}

JXPObjectButtonLock::~JXPObjectButtonLock()
{
    // The listener captures this, so it must be gone before the button is.
    removeLockStateListener(this);
    // A purchase answered later never reaches a button that has gone.
    JXPPurchaseBridge::getInstance().clearHandler(this);
}

void JXPObjectButtonLock::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    // The base must store the model first, since refreshLockFlag reads the name through getModel.
    JXPObjectButton::setModel(model);
    refreshLockFlag();
}

void JXPObjectButtonLock::refreshLockFlag()
{
    if (getModel()) {
        // Keeping the address lets update see changes without a lookup each frame. The copy is set
        // before refreshImages, which chooses the pictures by it.
        m_lockFlag = &JXPLockStateTable::getState(getModel()->getName());
        m_locked = *m_lockFlag;
    } else {
        m_lockFlag = nullptr;
        m_locked = true;
    }
    refreshImages();
}

void JXPObjectButtonLock::refreshImages()
{
    const auto model = modelCast<JXModelObjectLockButton>(getModel());
    if (!model) {
        return;
    }
    const std::shared_ptr<JXModelSpriteContainer> image = m_locked ? model->getLockedImage() : model->getDisplayModel();
    const std::shared_ptr<JXModelSpriteContainer> selectedImage =
        m_locked ? model->getLockedImageSelected() : model->getImageSelected();
    fw::Node* selected = selectedImage ? selectedImage->getSprite(kButtonLockSelectedImageSpeed, true) : nullptr;
    fw::Node* normal = image ? image->getSprite(1.0f, true) : nullptr;
    fw::Node* disabled = nullptr;
    // A container without frames, or whose picture is missing, makes no sprite: the button then
    // counts as one without an image.
    if (normal) {
        disabled = buttonLockTinted(image->getSprite(1.0f, true), kButtonLockDisabledTint);
        // Tests the sprite, so a selected image that yields no picture also falls back to the
        // tinted one.
        if (!selected) {
            selected = buttonLockTinted(image->getSprite(1.0f, true), kButtonLockPressedTint);
        }
    } else {
        normal = createSolidColorSprite(fw::Size(100.0f, 100.0f), fw::Color4B(0, 0, 0, 0));
    }
    // Re-initialising the item would drop its menu callback (the screen's action handler, set
    // after the first images were built): it keeps it.
    const fw::ccMenuCallback callback = _callback;
    initWithNormalSprite(normal, selected, disabled, callback);
    // The new image nodes do not have the button's camera mask yet; setting it again with the
    // children included passes it on.
    setCameraMask(getCameraMask(), true);
}

void JXPObjectButtonLock::update(float dt)
{
    // Runs before the base update, so fresh sprites get the model's opacity in the same frame.
    if (m_lockFlag && *m_lockFlag != m_locked) {
        m_locked = *m_lockFlag;
        refreshImages();
    }
    JXPObjectButton::update(dt);
}

void JXPObjectButtonLock::activate()
{
    // The purchase and the button's action may drop the last reference to this button.
    retain();
    if (m_locked) {
        buyUnlock();
    } else {
        // Comes before the base activate, so that whatever the menu callback starts finds the new
        // start section.
        applyDestination();
        const auto model = modelCast<JXModelObjectLockButton>(getModel());
        // Only the entry is locked here; m_locked and the images follow in the next update.
        if (model && model->isAutoLock() && m_lockFlag) {
            *m_lockFlag = true;
        }
        JXPObjectButton::activate();
    }
    JXPSettingsController::getInstance()->save();
    release();
}

void JXPObjectButtonLock::buyUnlock()
{
    const auto model = modelCast<JXModelObjectLockButton>(getModel());
    if (!model) {
        return;
    }
    const std::string& unlock = model->getUnlock();
    if (unlock == "kInAppPurchase") {
        if (!model->getStoreIdentifier().empty()) {
            // The handler is set first, so that an answer arriving at once finds it.
            JXPPurchaseBridge::getInstance().setHandler(this, &JXPObjectButtonLock::onPurchased);
            JXPPurchaseBridge::getInstance().purchase(model->getStoreIdentifier(), nullptr);
        }
    } else if (unlock == "kInGameCurrency") {
        if (JXPScoreTable::payCoins(model->getPrice())) {
            onPurchased("non IAP purchase");
        } else {
            JXServices::getInstance().showMessage(JXModelGeneralSettings::getInstance()->getNotEnoughCurrencyText(),
                                                  nullptr, std::function<void(int)>());
        }
    }
}

void JXPObjectButtonLock::applyDestination()
{
    const auto model = modelCast<JXModelObjectLockButton>(getModel());
    if (!model) {
        return;
    }
    if (model->getDestination() == "kSceneDestination") {
        navigator()->setStartSceneId(model->getSceneId());
    } else if (model->getDestination() == "kNextSceneDestination") {
        JXPScreenNavigator* current = navigator();
        // Counts on from the current start section, so repeated uses move on one section at a
        // time.
        current->setStartSceneId(current->getNextSceneId(current->getStartSceneId()));
    }
}

void JXPObjectButtonLock::onPurchased(const std::string& productId)
{
    (void)productId;
    if (m_lockFlag) {
        *m_lockFlag = false;
    }
    // Brings m_locked up to date at once without advancing the clock. Without it, the activate
    // below would still see a locked button and try to buy again.
    update(0.0f);
    const auto model = modelCast<JXModelObjectLockButton>(getModel());
    if (model && model->isAutoFollow()) {
        // This takes the unlocked path and saves by itself. With "Auto Lock" as well, the unlock
        // just bought is used up here and the entry is locked again.
        activate();
    } else {
        JXPSettingsController::getInstance()->save();
    }
}
