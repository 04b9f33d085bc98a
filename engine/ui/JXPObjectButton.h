#pragma once
// The clickable widget of a button model on a UI screen: a menu item in its own menu on the
// screen's object layer. The framework menu calls selected, unselected and activate as a touch
// goes down, leaves or comes up on it; activate runs the menu callback (the screen's action
// handler, or what the sound controller set on a mute button).
//
// The menu item's user object is a JXObjectModelHolder holding the button model, so that code
// walking a screen's menus gets from an item to its model. A button whose model has a
// "Keyboard Key" is registered with the input controller under that key while it lives.
//
// Every frame the button replays its model's keyframed transform and opacity for the screen's
// animation state, fades out after its autohide delay (and is disabled when the fade is done), and
// presses itself while its model's "Touch Emulation" curve says so. Main thread only.
#include "JXButtonScriptHandler.h"
#include "JXJsObject.h"
#include "JXMuteButton.h"
#include "menu/MenuItemSprite.h"

#include <functional>
#include <memory>

class JXModelObjectButton;
class JXModelSound;

class JXPObjectButton : public fw::MenuItemSprite, public JXJsObject, public JXMuteButton {
public:
    using Handler = std::function<void(JXPObjectButton*)>;

    // The button widget of the model; screen is the target of the handlers the factory installs.
    // Null when the model's interval rule hides it this time. Autoreleased.
    static JXPObjectButton* createFromModel(const std::shared_ptr<JXModelObjectButton>& model, fw::Ref* screen);
    // A plain button with these images, an empty menu callback and no model. Autoreleased.
    static JXPObjectButton* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    ~JXPObjectButton() override;

    void update(float dt) override;
    void setVisible(bool visible) override;
    void selected() override;
    void unselected() override;
    // Release sound (enabled only), interval hide, script handler, then the menu callback
    // (enabled only). The middle two run on a disabled button too: direct calls reach them.
    void activate() override;

    // The four operations the button kinds extend, in this order.
    // Keeps the model, attaches it as the user object and registers its keyboard key.
    virtual void setModel(const std::shared_ptr<JXModelObjectButton>& model);
    virtual void resetTimer();
    // Seconds; 0 or less never hides.
    virtual void setAutohide(float seconds);
    // The screen's state: 0 opening, 1 idle, 2 closing.
    virtual void setAnimationState(int state);

    const std::shared_ptr<JXModelObjectButton>& getModel() const { return m_model; }
    float getElapsedTime() const { return m_elapsedTime; }
    int getAnimationState() const { return m_animationState; }

    // Both handlers become calls of target's member with the button as sender: press after
    // selected, release after unselected.
    void setPressHandlers(fw::Ref* target, fw::SEL_MenuHandler press, fw::SEL_MenuHandler release);
    // Replaces the script's "onClick" (the handler holds its roots); null removes it.
    void setScriptCallback(std::unique_ptr<JXButtonScriptHandler> handler);
    bool hasScriptHandler() const { return m_scriptHandler != nullptr; }
    // Keyboard presses through the input controller: only while enabled.
    void keyPress();
    void keyRelease();

    // As a mute button: its callback replaces the menu callback.
    void setPressedCallback(PressedCallback callback) override;

protected:
    // Makes the button's "Button" wrapper.
    JXPObjectButton();

    // The looks of step three of the factory: the model's image, its pressed look ("Image
    // Selected", else the image tinted 128) and its disabled look (tinted 60); without an image an
    // invisible 100 x 100 area and no other look. Autoreleased nodes; absent looks are null.
    struct Images {
        fw::Node* normal = nullptr;
        fw::Node* selected = nullptr;
        fw::Node* disabled = nullptr;
    };
    static Images makeImages(const JXModelObjectButton& model);
    // Plays the sound once as a button effect that deletes itself when it ends; nothing for none.
    static void playSound(const std::shared_ptr<JXModelSound>& sound);

    // The model's position (anchored with "Stick To Edge"), rotation and scale at (time, state),
    // each given to the node only when it differs from the value last applied.
    void applyModelTransform();

private:
    // The steps of update, in their order.
    void startAutohide();
    void finishAutohide();
    void applyModelOpacity();
    void emulateTouch();

    Handler m_pressHandler;
    Handler m_releaseHandler;
    float m_autohideDelay = 0.0f;
    float m_elapsedTime = 0.0f;
    bool m_autohidden = false;
    int m_animationState = 0;
    std::shared_ptr<JXModelObjectButton> m_model;
    bool m_emulatedPress = false;
    bool m_wantedVisible = true;
    std::unique_ptr<JXButtonScriptHandler> m_scriptHandler;
    fw::Vec2 m_appliedPosition;
    float m_appliedRotation = 0.0f;
    fw::Vec2 m_appliedScale;
    // The autohide fade of the last child, retained until it is done.
    fw::Action* m_pendingFade = nullptr;
};
