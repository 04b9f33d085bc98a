#pragma once
// The button of one playable character (the model's "Character"): it shows the character's
// icons, unlocks the character by its "Purchase Method" (coins, in-app purchase, rewarded video
// or web link) and makes it the selected character.
//
// The character is known by its position in the character list (the selected character is a
// position) and its unlock flag by its model id. Every frame the button reads the saved progress
// again: unlock state 1 unlocked, 2 locked, 3 unlocked and selected (0 before the first frame), and
// shows the lock image (its own image, else the locked icon), the regular icon or the selected
// icon to match. With "Show When Selected" and an image it shows only beside a character selector
// that shows this still locked character.
//
// A "Character" naming no character gives no images and position 0. When the character list
// holds nothing at the position (a store without characters) the button has no character: the
// progress is not read and taps unlock and select nothing. Main thread only.
#include "JXPObjectButton.h"

#include <string>

class JXModelAnimation;
class JXAnimationNode;

class JXPObjectButtonUnlockCharacter : public JXPObjectButton {
public:
    static constexpr int kStateUnlocked = 1;
    static constexpr int kStateLocked = 2;
    static constexpr int kStateSelected = 3;
    // Frames between a web-link unlock and its grant.
    static constexpr int kWebLinkFrames = 10;

    // Not autoreleased: the factory autoreleases it and sets its model.
    JXPObjectButtonUnlockCharacter() = default;
    // A purchase answered later never reaches a button that has gone.
    ~JXPObjectButtonUnlockCharacter() override;

    // The button's model, then the character's images and icons and its position in the list.
    void setModel(const std::shared_ptr<JXModelObjectButton>& model) override;
    void update(float dt) override;
    // Locked: tries to unlock; unlocked: selects the character; then the button's own activate.
    void activate() override;

    // Unlocks the character at that position by its purchase method.
    void tryUnlock(int index);
    // Unlocks and selects the button's character and saves.
    void completeUnlock();
    // The store's answer: the product is granted (the id is not compared).
    void onCharacterPurchased(const std::string& productId);

    int getUnlockState() const { return m_unlockState; }
    int getCharacterIndex() const { return m_characterIndex; }
    JXAnimationNode* getRegularIcon() const { return m_regularIcon; }
    JXAnimationNode* getLockedIcon() const { return m_lockedIcon; }
    JXAnimationNode* getSelectedIcon() const { return m_selectedIcon; }
    fw::Node* getButtonImage() const { return m_buttonImage; }

private:
    // The steps of setModel.
    void createImage();
    // A hidden icon of the animation at the centre of the normal image; null without frames.
    JXAnimationNode* createIcon(const std::shared_ptr<JXModelAnimation>& animation);
    // The steps of update.
    void readUnlockState();
    void countDownWebLink();
    void updateIcons(float dt);
    void showBesideSelector();
    // Shows the icons of the state (missing ones are skipped).
    void showIcons(int state);
    // The lock image: the button image, else the locked icon.
    fw::Node* lockImage() const;
    // The character list holds a character at the button's position.
    bool hasCharacter() const;

    JXAnimationNode* m_regularIcon = nullptr;   // a child
    JXAnimationNode* m_lockedIcon = nullptr;    // a child
    JXAnimationNode* m_selectedIcon = nullptr;  // a child
    fw::Node* m_buttonImage = nullptr;             // a child (the normal image)
    int m_unlockState = 0;
    int m_characterIndex = 0;
    bool m_webLinkPending = false;
    int m_webLinkCountdown = 0;
};
