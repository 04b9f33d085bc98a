#pragma once
// What the sound controller needs of a mute button on a screen: its two looks and its press
// callback. The button outlives the controller's use of it (both belong to the same screen).
//
// Implemented by the screens' buttons (JXPObjectButton, ui); nothing is installed: the sound
// controller asks its screen for them (JXSoundScreen::getMuteButtonsWithAction).
#include <functional>

class JXMuteButton {
public:
    using PressedCallback = std::function<void(JXMuteButton* pressed)>;

    virtual ~JXMuteButton() = default;

    // The look of a button whose channel is muted.
    virtual void selected() = 0;
    // The normal look.
    virtual void unselected() = 0;
    // Replaces the callback run when the button is pressed.
    virtual void setPressedCallback(PressedCallback callback) = 0;
};
