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
// This is the button's core: its looks from the model's images, sounds, script handler, autohide,
// touch emulation and keyframed transform come with the full button widget. Main thread only.
#include "JXJsObject.h"
#include "JXMuteButton.h"
#include "menu/MenuItemSprite.h"

#include <functional>
#include <memory>

class JXModelObjectButton;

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
    // Keyboard presses through the input controller: only while enabled.
    void keyPress();
    void keyRelease();

    // As a mute button: its callback replaces the menu callback.
    void setPressedCallback(PressedCallback callback) override;

protected:
    JXPObjectButton() = default;

private:
    Handler m_pressHandler;
    Handler m_releaseHandler;
    float m_autohideDelay = 0.0f;
    float m_elapsedTime = 0.0f;
    int m_animationState = 0;
    std::shared_ptr<JXModelObjectButton> m_model;
    bool m_wantedVisible = true;
};
