#pragma once
// The character selector of a UI screen: a horizontal strip with one entry per character of the
// game (the store's character list, in store order) that the player drags or taps. The character
// that comes to rest in the centre is the current one; when it is unlocked it also becomes the
// selected character of the saved progress. A locked character is unlocked through the unlock
// button by its "Purchase Method": coins collected in the game ("kInGameCurrency"), an in-app
// purchase, a rewarded video or a web link (granted 10 frames after the link was asked for). A
// pulsing suggestion button offers one affordable locked character, chosen at random, once.
//
// Positions: entry i stands at x = offset + "Spread" x i in the selector's space; at rest the
// offset settles at -"Spread" x current index, so the current character stands at x = 0. The
// touch area is a rectangle centred on the selector, 100 x the model's scale x wide and
// 100 x scale y high (time 0, state 0).
//
// Indices are positions in the character list. The saved unlock flags are keyed by the model id
// of the character at the position; the saved selected character is the position itself. Every
// index is held to the list: outside it nothing is read, shown or unlocked (the saved selection
// can lie beyond the list when the game has fewer characters than the progress remembers).
//
// The saved progress is the truth: the selector re-reads the saved selection every frame. Its
// screen calls update every frame and hands it the screen's animation state. Main thread only.
#include "JXCharacterSelectorAccess.h"
#include "JXPObjectTouchHandler.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class JXModelAnimation;
class JXModelAssetCharacter;
class JXModelObjectCharacterSelector;
class JXAnimationNode;
class JXSound;

namespace fw {
class LabelBMFont;
class MenuItemSprite;
class Ref;
}  // namespace fw

class JXPObjectCharacterSelector : public fw::Node,
                                   public JXPObjectTouchHandler,
                                   public JXCharacterSelectorAccess {
public:
    // Frames between asking for a web link and granting its character.
    static constexpr int kWebLinkFrames = 10;

    // Autoreleased and built from the model (setModel), then placed at the model's randomised
    // position and rotation. Null without a model.
    static JXPObjectCharacterSelector* create(const std::shared_ptr<JXModelObjectCharacterSelector>& model);
    // Deletes the sounds and gives up a purchase registration of its own.
    ~JXPObjectCharacterSelector() override;

    // Builds the labels, the entries, the suggestion and unlock buttons and the sounds, and
    // registers the touch listener (priority 1).
    void setModel(const std::shared_ptr<JXModelObjectCharacterSelector>& model);
    // The screen's animation state; the keyframes start again from time 0 under it.
    void setAnimationState(int state)
    {
        m_animationState = state;
        m_elapsed = 0.0f;
    }

    // Current index = index, then showCharacterInfo(index).
    void setCurrentIndex(int index) override;
    int getCurrentIndex() const override { return m_currentIndex; }
    // The unlock of the character at index by its "Purchase Method"; see the class comment.
    void tryUnlock(int index) override;
    // The labels of the character at index; an unlocked one becomes the saved selection.
    void showCharacterInfo(int index);
    // Which of each entry's icons shows: the selected icon for the current unlocked character,
    // the locked icon for a locked one, else the regular icon.
    void refreshEntries();
    // Drops a suggestion that got unlocked, draws a new one while there is none, and pulses the
    // suggestion button while there is one.
    void updateSuggestion(float dt);
    // The purchase bridge's handler: unlocks the current character when the product is the
    // store identifier of an in-app-purchase character.
    void onCharacterPurchased(const std::string& productId);
    // Unlocks and selects the current character (a rewarded video or a web link paid for it).
    void unlockCurrentByReward();

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
    void update(float dt) override;

    // Read by tests and the screen.
    struct Entry {
        JXAnimationNode* regular = nullptr;  // children of the selector, or null
        JXAnimationNode* selected = nullptr;
        JXAnimationNode* locked = nullptr;
    };
    const std::vector<Entry>& getEntries() const { return m_entries; }
    float getOffset() const { return m_offset; }
    float getVelocity() const { return m_velocity; }
    int getSelectedIndex() const { return m_selectedIndex; }
    // -1 none yet, -2 after the suggestion was used.
    int getSuggestionIndex() const { return m_suggestionIndex; }
    fw::LabelBMFont* getPriceLabel() const { return m_priceLabel; }
    fw::LabelBMFont* getNameLabel() const { return m_nameLabel; }
    fw::MenuItemSprite* getUnlockButton() const { return m_unlockButton; }
    JXAnimationNode* getUnlockButtonAnimation() const { return m_unlockButtonAnimation; }
    fw::MenuItemSprite* getSuggestionButton() const { return m_suggestionButton; }

private:
    JXPObjectCharacterSelector();

    // The steps of setModel.
    void createLabels();
    void createEntries();
    // A display node of the animation, a child of the selector; null for an animation without
    // frames.
    JXAnimationNode* createIconNode(const std::shared_ptr<JXModelAnimation>& animation);
    void createSuggestionButton();
    void createUnlockButton();
    // A button of the three looks of the animation's first frame object, alone in a new menu
    // child, placed as that object is at time 0; null when the object shows no picture.
    fw::MenuItemSprite* createFrameButton(const JXModelAnimation& animation, std::function<void(fw::Ref*)> callback);
    void createUnlockButtonOverAnimation(const std::shared_ptr<JXModelAnimation>& animation);
    void createSounds();

    // The steps of update.
    void advanceWebLink();
    void followSavedSelection();
    void moveStrip(bool moving);
    void placeEntries(float dt, bool moving);
    void showUnlockControls();

    // The character at the index; null outside the list.
    const JXModelAssetCharacter* characterAt(int index) const;
    bool isUnlocked(int index) const;
    // The saved selection and the selected index become the index; the "Unlock Yes" sound plays
    // and the progress is saved.
    void unlockAndSelect(int index);
    void unlockByCoins(int index, const JXModelAssetCharacter& character);
    void onSuggestionButton();
    static void playSound(JXSound* sound);

    std::shared_ptr<JXModelObjectCharacterSelector> m_model;
    std::vector<std::shared_ptr<JXModelAssetCharacter>> m_characters;  // the list at build time
    std::vector<Entry> m_entries;
    float m_offset = 0.0f;
    float m_targetOffset = 0.0f;
    int m_currentIndex = 0;
    int m_selectedIndex = 0;
    int m_suggestionIndex = -1;
    bool m_dragging = false;
    bool m_webLinkPending = false;
    int m_webLinkCountdown = 0;
    fw::LabelBMFont* m_priceLabel = nullptr;  // children: held by the node tree
    fw::LabelBMFont* m_nameLabel = nullptr;
    fw::MenuItemSprite* m_unlockButton = nullptr;
    JXAnimationNode* m_unlockButtonAnimation = nullptr;
    fw::MenuItemSprite* m_suggestionButton = nullptr;
    float m_suggestionPhase = 0.0f;
    float m_velocity = 0.0f;  // points per frame
    fw::Vec2 m_suggestionBaseScale;
    float m_elapsed = 0.0f;
    int m_animationState = 0;
    std::unique_ptr<JXSound> m_unlockYes;
    std::unique_ptr<JXSound> m_unlockNo;
    bool m_purchaseHandlerSet = false;
};
