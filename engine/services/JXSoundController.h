#pragma once
// The mute buttons of one screen. Each screen owns one controller; the controller finds the
// screen's buttons by their action ("kMuteAllSound", "kMuteSoundEffects", "kMuteBackgroundMusic"),
// shows a button selected while what it mutes is muted, and mutes and unmutes effects and music
// when a button is pressed. The mute choices themselves live in JXSoundMuteSettings.
#include "base/Ref.h"

#include <memory>
#include <vector>

class JXModelSound;
class JXMuteButton;
class JXSoundScreen;

class JXSoundController : public fw::Ref {
public:
    // The screen is not owned; it owns the controller and outlives it.
    explicit JXSoundController(JXSoundScreen* screen);

    // Collects the screen's mute buttons, gives them their callbacks and their looks.
    void setupButtons();

    void muteEffects();
    void unmuteEffects();
    // Remembers the current music so that unmuting can play it again.
    void muteMusic();
    // Plays, in this order of preference, the music that was muted, the screen's own music, or
    // the music of the first screen model in the store that has one.
    void unmuteMusic();

    void onMuteAll(JXMuteButton* pressed);
    void onMuteEffects(JXMuteButton* pressed);
    void onMuteMusic(JXMuteButton* pressed);

private:
    // A mute-all button is selected only while both channels are muted.
    void refreshMuteAllButtons();
    // Plays the model as music on a new delete-when-finished sound of kind 0.
    static void playMusicOnce(const std::shared_ptr<JXModelSound>& model, bool loop);
    static bool isMusicChannelPlaying();

    JXSoundScreen* m_screen = nullptr;
    std::vector<JXMuteButton*> m_muteAllButtons;
    std::vector<JXMuteButton*> m_muteEffectsButtons;
    std::vector<JXMuteButton*> m_muteMusicButtons;
    std::shared_ptr<JXModelSound> m_savedMusic;
    bool m_savedMusicLoop = false;
};
