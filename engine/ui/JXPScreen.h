#pragma once
// The layer that turns one screen model into something on the window: the base of the UI screen
// and of the 2D game field.
//
// createObjects puts one runtime object per placed-object model on the object layer (z 2000):
// each button alone in a menu with tag 100, the other widgets through the installed
// JXPScreenWidgetFactory. The screen then runs its animation states, 0 opening, 1 idle and
// 2 closing, each timed in frames at 30 per second by the screen model, and updates its objects
// every frame. A tapped ordinary button's action (performButtonAction) runs once the close
// animation has played; taps during the close are ignored.
//
// The screen owns the sound controller of its mute buttons (it is the controller's
// JXSoundScreen). Arrow keys move a highlight between its buttons (the selected menu item), it
// paces banner and interstitial ads by its model's visit counters, plays its music (or its game
// field's), and handles the taps of power-up and purchase buttons. Main thread only; scheduled by
// its owner.
//
// Callers elsewhere know two operations by other names: resetTimerAndObjects is resetObjects and
// getButtonsByAction is getButtonsWithAction (its items are the JXPObjectButton widgets).
#include "JXSoundScreen.h"
#include "menu/MenuItem.h"
#include "scene/Layer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class JXBaseModelScreen;
class JXModelAssetPowerup;
class JXModelObject;
class JXModelObjectButton;
class JXModelScreen;
class JXPScreenScene;
class JXSoundController;

namespace fw {
class Scene;
}  // namespace fw

class JXPScreen : public fw::Layer, public JXSoundScreen {
public:
    // The tag of every menu holding a button on the object layer.
    static constexpr int kButtonMenuTag = 100;
    // The local z order of the object layer on the screen.
    static constexpr int kObjectLayerZOrder = 2000;

    static constexpr int kStateOpening = 0;
    static constexpr int kStateIdle = 1;
    static constexpr int kStateClosing = 2;

    // Removes the listeners of the touch handlers on the object layer while the Director runs.
    ~JXPScreen() override;

    bool init() override;
    void removeFromParent() override;
    void onEnter() override;
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;

    // The eighteen operations the screen kinds extend, in this order.
    // Stops the music channel, keeping the track's data.
    void stopMusic() override;
    // The model's music, else the game field's, else over a game field the main menu's.
    void playMusic() override;
    // Timer 0; the objects restart their animations.
    virtual void resetObjects();
    // Hides the banner and every remove-ads purchase button, also those of the overlays.
    virtual void hideRemoveAdsButtons();
    // Activates the first highlighted button in object-map order.
    virtual void pressHighlightedButton();
    // direction: 12 up, 13 down, 14 left, 15 right. Highlights the nearest button that way (at most
    // 100 points off the axis; on a tie the one nearer the axis, then the first in the object map),
    // starting from the first button when none is highlighted.
    virtual void moveHighlight(int direction);
    // Highlights the button of the largest "Z Depth" of 0 or more (the later one on a tie).
    virtual void hilightDefaultButton();
    // Removes the model's runtime object from the screen; nothing when it has none.
    virtual void removeObject(const std::shared_ptr<JXModelObject>& model);
    // Counts a visit for the banner and the interstitial and shows each when its frequency is
    // reached (the skip flag skips one interstitial); nothing once ads are removed.
    virtual void showAds();
    // Counts a banner visit on the model and answers whether the banner shows now.
    virtual bool shouldShowBanner();
    // The parent when it is a 2D game field, else null.
    virtual JXPScreenScene* getGameScreen() const;
    virtual void stopMusicAndHideAds();
    // Leaves the parent screen (or game field) and lets it go on.
    virtual void closeOverlay();
    // Here only a coin power-up counts: its coins and points go to the global score record and,
    // while a game field runs, to the current one; then the progress is saved. The game field adds
    // the power-up to the game (above the character or not).
    virtual void addPowerupReward(const std::shared_ptr<JXModelAssetPowerup>& powerup, bool aboveCharacter);
    // The menu handler of ordinary buttons; sender is the menu item.
    virtual void onButtonActivated(fw::Ref* sender);
    // The action of a tapped button: nothing here.
    virtual void performButtonAction(const std::shared_ptr<JXModelObjectButton>& model);
    virtual void onGameServicesButton(fw::Ref* sender);
    // The screen model whose "Key" is the text (made empty and registered when none has it).
    virtual std::shared_ptr<JXModelScreen> getScreenModel(const std::string& key);

    // Builds the screen; with create false (the game field) only the object layer is placed.
    bool createObjects(const std::string& key, bool create);

    // Stores the state, hands it to the objects and restarts them.
    void setAnimationState(int state);
    int getAnimationState() const { return m_animationState; }
    float getAnimationTimer() const { return m_animationTimer; }
    // At once when "Close Animation Frames" is below 1; else after the close animation, with the
    // screen in state 2. A newer callback replaces one still waiting.
    void closeWithAnimation(std::function<void()> callback);
    void onCloseAnimationDone(float dt);

    void addOverlay(JXPScreen* screen);
    // Nothing for null; otherwise cancels every callback of this screen (a pending close step
    // too), hides the objects and replaces the running scene.
    void switchToScene(fw::Scene* scene);

    // The child with tag 0 of the running scene, or null.
    static fw::Node* getRunningScreen();
    fw::MenuItem* getButtonWithAction(const std::string& action) const;
    std::vector<fw::MenuItem*> getButtonsWithAction(const std::string& action) const;
    std::vector<JXMuteButton*> getMuteButtonsWithAction(const std::string& action) override;
    void setButtonTarget(const std::string& action, fw::Ref* target, fw::SEL_MenuHandler selector);
    void setButtonPressHandlers(const std::string& action, fw::Ref* target, fw::SEL_MenuHandler press,
                                fw::SEL_MenuHandler release);
    void hideAllObjects();
    void setObjectLayerVisible(bool visible);
    // The next showAds skips its interstitial (set when the application enters the background).
    void skipNextInterstitial() { m_skipNextInterstitial = true; }
    void hideAds();

    void onRestorePurchasesButton(fw::Ref* sender);
    // The menu callbacks the button factory installs on power-up and purchase buttons. The
    // power-up is applied on a running game field (an "Unlimited Use" button without counting,
    // another only while its inventory lasts, taking one); a purchase goes to the store, the
    // rewarded video or straight to the button's deliverPurchase by its "Purchase Method".
    virtual void onPowerupButton(fw::Ref* sender);
    virtual void onPurchaseButton(fw::Ref* sender);

    const std::shared_ptr<JXBaseModelScreen>& getModel() const { return m_model; }
    void setModel(std::shared_ptr<JXBaseModelScreen> model) { m_model = std::move(model); }
    fw::Node* getObjectLayer() const { return m_objectLayer; }
    // The node shown beside the screen in its scene and removed with it (a UI screen's camera);
    // null when the screen has none.
    virtual fw::Node* getExtraLayer() const { return nullptr; }
    // The runtime object of the model; null when it has none.
    fw::Node* getObject(const std::shared_ptr<JXModelObject>& model) const;
    std::size_t getObjectCount() const { return m_objects.size(); }
    const std::vector<fw::Node*>& getUpdateList() const { return m_updateList; }
    JXSoundController* getSoundController() const { return m_soundController; }

protected:
    JXPScreen();

    bool isSkipNextInterstitial() const { return m_skipNextInterstitial; }
    // Enters the node in the object map only; appendToUpdateList adds it to the per-frame walk.
    void insertObject(const std::shared_ptr<JXModelObject>& model, fw::Node* node);
    void appendToUpdateList(fw::Node* node) { m_updateList.push_back(node); }
    // The object map's entries, in its order.
    std::vector<std::pair<std::shared_ptr<JXModelObject>, fw::Node*>> getObjectEntries() const;

private:
    // Keyed by model id, so that walks over the objects are reproducible.
    struct ModelOrder {
        bool operator()(const std::shared_ptr<JXModelObject>& a, const std::shared_ptr<JXModelObject>& b) const;
    };

    void createWidgets();
    void createWidget(const std::shared_ptr<JXModelObject>& model);
    void createButtons(std::vector<std::shared_ptr<JXModelObjectButton>> buttons);
    void addObject(const std::shared_ptr<JXModelObject>& model, fw::Node* node);
    void startObjects();
    // The menu items of the object layer's button menus, in child order.
    std::vector<fw::MenuItem*> getButtonItems() const;
    // The menu items of the object map, in its order.
    std::vector<fw::MenuItem*> getMenuItemsInMapOrder() const;

    std::shared_ptr<JXBaseModelScreen> m_model;
    std::map<std::shared_ptr<JXModelObject>, fw::Node*, ModelOrder> m_objects;  // nodes not owned
    fw::Node* m_objectLayer = nullptr;  // retained until createObjects makes it a child
    bool m_objectLayerAdded = false;
    bool m_skipNextInterstitial = false;
    JXSoundController* m_soundController = nullptr;  // owned
    std::vector<fw::Node*> m_updateList;
    int m_animationState = kStateOpening;
    float m_animationTimer = 0.0f;
    std::function<void()> m_closeCallback;
};

// The first JXPScreen among the node's ancestors (from its parent up), or null.
JXPScreen* findParentScreen(const fw::Node* node);
