#pragma once
// What the sound controller needs of the screen that owns it.
//
// Implemented by the screen layer (JXPScreen, ui); nothing is installed: each screen makes its
// own sound controller and gives it itself.
#include <string>
#include <vector>

class JXMuteButton;

class JXSoundScreen {
public:
    virtual ~JXSoundScreen() = default;

    // Every button in the screen's menus whose button model's "Action" equals the text, possibly none.
    virtual std::vector<JXMuteButton*> getMuteButtonsWithAction(const std::string& action) = 0;
    // Plays the screen's own music on the music channel, looping as the screen model says.
    virtual void playMusic() = 0;
    // Stops the music channel, keeping the track's data.
    virtual void stopMusic() = 0;
};
