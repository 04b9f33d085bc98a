/*
 * Shows one character as a button that unlocks it when locked and selects it when unlocked.
 * setModel finds the character's position in the character list, and later steps work from that
 * index. update reads the lock state from the settings again, then picks and advances the icons. A
 * tap on a locked character starts the unlock its purchase method asks for: coins settle it within
 * the tap, while a store purchase, a video or a web link ends later in completeUnlock.
 */
#include "JXPObjectButtonUnlockCharacter.h"

#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXCharacterSelectorAccess.h"
#include "JXDebugLog.h"
#include "JXGraphicsUtils.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelSpriteContainer.h"
#include "JXPAdController.h"
#include "JXAnimationNode.h"
#include "JXPPurchaseBridge.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScreenNavigatorAccess.h"
#include "JXServices.h"
#include "JXStringUtils.h"

#include <functional>
#include <optional>

namespace {

const fw::Size kSquareSize(100.0f, 100.0f);

std::string buttonUnlockCharacterTextOf(const JXModel& model, const std::string& name)
{
    // The attribute may be held as a list choice or as plain text, so both kinds are tried; a
    // missing one gives an empty string.
    if (const auto* list = model.getAttribute<JXAttributeStringList>(name)) {
        return list->getValue();
    }
    const auto* text = model.getAttribute<JXAttributeString>(name);
    return text ? text->getValue() : std::string();
}

std::shared_ptr<JXModelAssetCharacter> characterAt(int index)
{
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    // Negative indices are turned away before the cast to an unsigned type. Callers get null for a
    // position outside the list.
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) {
        return nullptr;
    }
    return characters[static_cast<std::size_t>(index)];
}

void setShown(fw::Node* node, bool shown)
{
    if (node) {
        node->setVisible(shown);
    }
}

}  // namespace

JXPObjectButtonUnlockCharacter::~JXPObjectButtonUnlockCharacter()
{
    // tryUnlock may have left this button as the bridge's handler for a purchase still under way.
    JXPPurchaseBridge::getInstance().clearHandler(this);
}

void JXPObjectButtonUnlockCharacter::setModel(const std::shared_ptr<JXModelObjectButton>& model)
{
    JXPObjectButton::setModel(model);
    const auto button = modelCast<JXModelObjectButtonCharacterUnlock>(model);
    if (!button) {
        return;
    }
    const auto character =
        JXModelController::getInstance()->getModel<JXModelAssetCharacter>(parseLeadingInt(button->getCharacter()));
    if (!character) {
        return;
    }
    // Must come before the icons: createIcon centres them on the normal image, and m_buttonImage
    // decides whether a locked icon is made.
    createImage();
    const auto icon = character->getFirstComponent<JXModelComponentCharacterIcon>();
    // Without an icon component, or without a regular icon in it, the character's default
    // animation stands in.
    const std::shared_ptr<JXModelAnimation> regular =
        icon && icon->getRegularIcon() ? icon->getRegularIcon() : character->getDefaultAnimation();
    m_regularIcon = createIcon(regular);
    // A button image plays the part of the lock itself, so the locked icon is made only without
    // one.
    if (!m_buttonImage && icon) {
        m_lockedIcon = createIcon(icon->getLockedIcon());
    }
    if (icon) {
        m_selectedIcon = createIcon(icon->getSelectedIcon());
    }
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    for (std::size_t position = 0; position < characters.size(); ++position) {
        // Compares ids to turn the character into its list position. If the list does not hold it,
        // m_characterIndex keeps its earlier value.
        if (characters[position]->getId() == character->getId()) {
            m_characterIndex = static_cast<int>(position);
            break;
        }
    }
}

// The model's own image alone, else an opaque black square; no other look and no callback.
void JXPObjectButtonUnlockCharacter::createImage()
{
    if (const std::shared_ptr<JXModelSpriteContainer> image = getModel()->getDisplayModel()) {
        m_buttonImage = image->getSprite(1.0f, true);
    }
    // The square gives an imageless button a size, so that its icons have a centre to sit on: (50,
    // 50).
    fw::Node* normal = m_buttonImage ? m_buttonImage : createSolidColorSprite(kSquareSize, fw::Color4B(0, 0, 0, 255));
    initWithNormalSprite(normal, nullptr, nullptr, fw::ccMenuCallback());
}

JXAnimationNode* JXPObjectButtonUnlockCharacter::createIcon(const std::shared_ptr<JXModelAnimation>& animation)
{
    // A missing or empty animation leaves the caller's icon pointer null, which setShown and
    // updateIcons allow for.
    if (!animation || animation->getObjects().empty()) {
        return nullptr;
    }
    JXAnimationNode* icon = JXAnimationNode::create(animation, nullptr, true);
    if (!icon) {
        return nullptr;
    }
    // Hidden until showIcons picks the icons that fit the lock state.
    icon->setVisible(false);
    if (fw::Node* normal = getNormalImage()) {
        icon->setPosition(fw::Vec2(normal->getContentSize().width * 0.5f, normal->getContentSize().height * 0.5f));
    }
    icon->setChildrenOwner(nullptr);
    addChild(icon);
    return icon;
}

void JXPObjectButtonUnlockCharacter::update(float dt)
{
    JXPObjectButton::update(dt);
    if (hasCharacter()) {
        readUnlockState();
    }
    // Runs after the state was read. If the countdown ends here, completeUnlock sets the new state
    // and icons itself, so they are right within the same update.
    countDownWebLink();
    updateIcons(dt);
    showBesideSelector();
}

void JXPObjectButtonUnlockCharacter::readUnlockState()
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const std::optional<std::uint32_t> id = getCharacterIdAt(m_characterIndex);
    // An index without a character counts as locked. Whether a character is unlocked is asked by
    // id, but which one is selected is compared by list index.
    if (!id || !settings->isCharacterUnlocked(*id)) {
        m_unlockState = kStateLocked;
    } else if (m_characterIndex == settings->getSelectedCharacter()) {
        m_unlockState = kStateSelected;
    } else {
        m_unlockState = kStateUnlocked;
    }
    showIcons(m_unlockState);
}

void JXPObjectButtonUnlockCharacter::showIcons(int state)
{
    if (state == kStateLocked) {
        setShown(lockImage(), true);
        setShown(m_regularIcon, !getNormalImage() && !m_lockedIcon);
        setShown(m_selectedIcon, false);
    } else if (state == kStateSelected) {
        setShown(lockImage(), false);
        setShown(m_selectedIcon, true);
        // Without a selected icon the regular one stays, so a selected character does not lose its
        // picture.
        setShown(m_regularIcon, !m_selectedIcon);
    } else if (state == kStateUnlocked) {
        setShown(m_regularIcon, true);
        setShown(lockImage(), false);
        setShown(m_selectedIcon, false);
    }
}

fw::Node* JXPObjectButtonUnlockCharacter::lockImage() const
{
    return m_buttonImage ? m_buttonImage : static_cast<fw::Node*>(m_lockedIcon);
}

bool JXPObjectButtonUnlockCharacter::hasCharacter() const { return getCharacterIdAt(m_characterIndex).has_value(); }

void JXPObjectButtonUnlockCharacter::countDownWebLink()
{
    if (!m_webLinkPending) {
        return;
    }
    // Counts updates, not seconds: from 3 it goes to 2, 1 and 0, and the third update unlocks. The
    // flag is cleared first, so the unlock happens once.
    if (--m_webLinkCountdown <= 0) {
        m_webLinkPending = false;
        completeUnlock();
    }
}

void JXPObjectButtonUnlockCharacter::updateIcons(float dt)
{
    const float opacity = getModel() ? getModel()->getOpacity(getElapsedTime(), getAnimationState()) : 1.0f;
    // Hidden icons are updated too, so each one has had its updates by the time it is shown.
    for (JXAnimationNode* icon : {m_regularIcon, m_lockedIcon, m_selectedIcon}) {
        if (icon) {
            icon->setOpacity(opacity);
            icon->update(dt);
        }
    }
}

// With "Show When Selected" and an image: shown only while this locked character is the one a
// character selector on the current UI screen shows.
void JXPObjectButtonUnlockCharacter::showBesideSelector()
{
    const auto model = modelCast<JXModelObjectButtonCharacterUnlock>(getModel());
    // Returning here leaves the visibility as it was; only a button with the option and an image
    // is governed by the selector.
    if (!model || !model->isShowWhenSelected() || !m_buttonImage) {
        return;
    }
    bool shown = false;
    if (m_unlockState == kStateLocked) {
        const auto* screen = dynamic_cast<JXPScreenUi*>(JXScreenNavigatorAccess::currentUiScreen());
        const JXCharacterSelectorAccess* selector = screen ? screen->findCharacterSelector() : nullptr;
        // For a locked character at index 2, a selector on 2 shows the button and one on 3 hides
        // it. Without a screen or a selector it is hidden, as it is once the character is
        // unlocked.
        shown = selector && selector->getCurrentIndex() == m_characterIndex;
    }
    setVisible(shown);
}

void JXPObjectButtonUnlockCharacter::activate()
{
    // Goes by the state from the last update. A character that is already selected needs no
    // change, so only the base action below runs.
    if (m_unlockState == kStateLocked) {
        tryUnlock(m_characterIndex);
    } else if (m_unlockState == kStateUnlocked && hasCharacter()) {
        JXPSettingsController::getInstance()->setSelectedCharacter(m_characterIndex);
        m_unlockState = kStateSelected;
        showIcons(m_unlockState);
    }
    // Runs in every state, also when the coins did not suffice or the unlock is still waiting for
    // an answer.
    JXPObjectButton::activate();
}

void JXPObjectButtonUnlockCharacter::tryUnlock(int index)
{
    const std::shared_ptr<JXModelAssetCharacter> character = characterAt(index);
    if (!character) {
        return;
    }
    const std::string method = buttonUnlockCharacterTextOf(*character, "Purchase Method");
    if (method == "kInGameCurrency") {
        // payCoins both checks and pays, so once it returns true the unlock has to follow. On
        // false the message is shown and the return keeps the character locked.
        if (!JXPScoreTable::payCoins(character->getPrice())) {
            debugLog("not enought coins to unlock");
            JXServices::getInstance().showMessage(JXModelGeneralSettings::getInstance()->getNotEnoughCurrencyText(),
                                                  nullptr, std::function<void(int)>());
            return;
        }
        JXPSettingsController* settings = JXPSettingsController::getInstance();
        settings->unlockCharacter(static_cast<std::uint32_t>(character->getId()));
        settings->setSelectedCharacter(index);
        // m_unlockState is not touched on this road; the next update reads the selected state from
        // the settings and changes the icons.
        settings->save();
    } else if (method == "kInAppPurchase") {
        if (!character->getStoreIdentifier().empty()) {
            // The handler is set before the purchase starts, so that even an immediate answer
            // finds it.
            JXPPurchaseBridge::getInstance().setHandler(this, &JXPObjectButtonUnlockCharacter::onCharacterPurchased);
            JXPPurchaseBridge::getInstance().purchase(character->getStoreIdentifier(), nullptr);
        }
    } else if (method == "kRewardedVideos") {
        // The video may answer after the button has gone.
        fw::WeakRef<JXPObjectButtonUnlockCharacter> self(this);
        JXPAdController::getInstance().showRewardedVideo([self](bool, bool rewarded) {
            // The weak reference gives null once the button is destroyed, and an unrewarded video
            // changes nothing.
            if (JXPObjectButtonUnlockCharacter* button = self.get(); button && rewarded) {
                button->completeUnlock();
            }
        });
    } else if (method == "kWebLink") {
        const std::string link = buttonUnlockCharacterTextOf(*character, "Web Link");
        if (!link.empty()) {
            JXServices::getInstance().openUrl(link);
        }
        // The unlock does not wait for word from the opened page: countDownWebLink completes it
        // after kWebLinkFrames updates. Another tap in the meantime starts the count again.
        m_webLinkPending = true;
        m_webLinkCountdown = kWebLinkFrames;
    }
}

void JXPObjectButtonUnlockCharacter::completeUnlock()
{
    // Looked up afresh, because the store, the video and the web link get here some time after the
    // tap; without a character at the index nothing is changed.
    const std::optional<std::uint32_t> id = getCharacterIdAt(m_characterIndex);
    if (!id) {
        return;
    }
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->unlockCharacter(*id);
    settings->setSelectedCharacter(m_characterIndex);
    settings->save();
    // Set directly so that the icons change now and a further tap no longer sees a locked
    // character.
    m_unlockState = kStateSelected;
    showIcons(m_unlockState);
}

void JXPObjectButtonUnlockCharacter::onCharacterPurchased(const std::string& productId)
{
    (void)productId;
    // The character comes from m_characterIndex, not from the product id.
    completeUnlock();
}
