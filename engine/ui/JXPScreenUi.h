#pragma once
// The screen of menus and heads-up displays: the loading screen, the start and main menus, the
// pause and game-over screens, and the UI shown over a 3D scene or a 2D game field.
//
// Besides what every screen does it gives the buttons whose "Action" names a built-in function
// their handlers (pause, restart, back, reset, exit, fullscreen, unlock a character…), follows a
// tapped button's link to the next screen or scene, owns an orthographic UI camera (flag 4) that
// draws everything on it, and a sun light for the 3D entities a UI shows. Scripts find and create
// objects on it. As the loading screen it shows "Default.png" and asks the application every
// frame whether loading has finished. Main thread only.
#include "JXJsObject.h"
#include "JXPScreen.h"

#include <memory>
#include <string>
#include <vector>

class JXCharacterSelectorAccess;
class JXEntityAssetCc;
class JXEntityCameraCc;
class JXEntityLightSunCc;
class JXModel;
class JXGameFieldAccess;

namespace fw {
class Scene;
}  // namespace fw

class JXPScreenUi : public JXPScreen, public JXJsObject {
public:
    // The camera flag and mask of the UI camera (the framework's second user camera).
    static constexpr unsigned short kUiCameraMask = 4;
    // The picture the loading screen shows, found through the file search paths.
    static constexpr const char* kSplashImage = "Default.png";

    // Not initialised; the model may be empty (init then takes the navigator's current key's).
    explicit JXPScreenUi(const std::shared_ptr<JXBaseModelScreen>& model);
    ~JXPScreenUi() override;

    // A new initialised UI screen on the navigator's current key; null when its init fails.
    // Autoreleased.
    static JXPScreenUi* create();
    // A new root scene, its update scheduled, holding a new UI screen (tag 0) on the navigator's
    // current key and its UI camera, which the scene refits when the window is resized; a plain
    // scene without the 3D runtime installed. Null when the screen's init fails. Autoreleased.
    static fw::Scene* createScene(bool loading);

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void performButtonAction(const std::shared_ptr<JXModelObjectButton>& model) override;
    void onGameServicesButton(fw::Ref* sender) override;
    // Logs "[JXPScreenUi] keyBackClicked", then goBack.
    virtual void keyBackClicked();
    // Shows the objects again, restarts them and plays the music.
    virtual void reshow();

    // The back action: the screen stack steps back a screen after the close animation. Ignored
    // while closing.
    void goBack();
    // As the loading screen it shows the splash picture and finishes loading from its update.
    void setLoadingScreen(bool loading);
    bool isLoadingScreen() const { return m_loadingScreen; }
    // Whether leaving the stage is reported ("Screen On Exit"); true unless set. A game that could
    // not start ends without it, so that the lines saying why stay the log's last.
    void setExitAnnounced(bool announced) { m_exitAnnounced = announced; }
    // Also the input controller's switch and every button of the screen.
    void setButtonsEnabled(bool enabled);
    bool areButtonsEnabled() const { return m_buttonsEnabled; }
    // After the close animation opens the target; over a 3D screen a screen model then pauses it
    // (run mode 0), resumes it (1) or leaves it (2). Ignored while closing.
    void openAfterClose(const std::shared_ptr<JXModel>& target, int runMode);

    // The objects whose model's "Name" is the name, in the screen's object order.
    std::vector<fw::Node*> findObjectsByName(const std::string& name) const;
    // An asset entity of the first unit-actor asset (exactly JXModelAssetUnitActor) of that name,
    // else of the first unit actor made for user interfaces (exactly JXModelAssetUnitActorUi) of
    // that name, on the parent (the object layer when null), updated by the screen from the next
    // frame; null when no such asset exists.
    JXEntityAssetCc* createAssetEntity(const std::string& assetName, fw::Node* parent);
    // The first character selector on the object layer, or null.
    JXCharacterSelectorAccess* findCharacterSelector() const;
    // The unlock-character button shows while a locked character costs no more than the coins.
    void refreshUnlockCharacterButton();

    JXEntityCameraCc* getUiCamera() const { return m_uiCamera; }
    // The UI camera: shown beside the screen in its scene.
    fw::Node* getExtraLayer() const override;
    JXEntityLightSunCc* getUiSun() const { return m_uiSun; }

    // The built-in button handlers (menu callbacks; sender is the tapped item).
    void onPauseButton(fw::Ref* sender);
    void onRestartButton(fw::Ref* sender);
    void onRestartCheckpointButton(fw::Ref* sender);
    void onBackButton(fw::Ref* sender);
    void onBackToButton(fw::Ref* sender);
    void onResetButton(fw::Ref* sender);
    void onResetConfirmed(int ok);
    void onReviewButton(fw::Ref* sender);
    void onShareButton(fw::Ref* sender);
    void onExitButton(fw::Ref* sender);
    void onCustomButton(fw::Ref* sender);
    void onFullscreenButton(fw::Ref* sender);
    void onWindowedButton(fw::Ref* sender);
    void onUnlockCharacterButton(fw::Ref* sender);

private:
    void createUiCamera();
    void createUiSun();
    void placeDummySprite();
    void setBuiltInHandlers();
    void setCustomButton();
    void bindActionButtons();
    void setWindowModeButtons();
    void switchWindowMode(bool fullscreen);
    void removeRemovedEntities();
    // The game field of the installed navigator, null without one. The field is about to play
    // again: the ads go away first unless it shows a banner.
    JXGameFieldAccess* gameFieldToPlayAgain();
    // The positions of the locked characters whose "Price" the coins reach, in list order.
    std::vector<int> unlockCandidates() const;
    void unlockCharacter(int index);

    bool m_loadingScreen = false;
    bool m_exitAnnounced = true;
    fw::MenuItem* m_gameServicesButton = nullptr;
    fw::MenuItem* m_windowedButton = nullptr;
    fw::MenuItem* m_fullscreenButton = nullptr;
    JXEntityCameraCc* m_uiCamera = nullptr;  // m_uiCameraNode as the entity it is
    fw::Node* m_uiCameraNode = nullptr;      // one reference
    JXEntityLightSunCc* m_uiSun = nullptr;   // a child
    bool m_buttonsEnabled = true;
    std::vector<fw::Node*> m_pendingObjects;  // children of the screen's nodes, not retained
};
