/*
 * Connects a screen's mute buttons to the shared mute settings and applies each change to the
 * sound that is playing. setupButtons finds the buttons by action, hooks their presses and sets
 * their looks; the press handlers then decide by the settings, not by the look of the button.
 * muteMusic remembers the current music so that unmuteMusic can start it again. A setting is
 * changed before sounds are stopped or started, because JXSound::play consults it.
 */
#include "JXSoundController.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXBaseAttributeModel.h"
#include "JXModelScreen.h"
#include "JXModelSound.h"
#include "JXModelController.h"
#include "JXMuteButton.h"
#include "JXSound.h"
#include "JXSoundMuteSettings.h"
#include "JXSoundScreen.h"
#include "audio/SimpleAudioEngine.h"

#include <cassert>

namespace {

void showLook(const std::vector<JXMuteButton*>& buttons, bool muted)
{
    for (JXMuteButton* button : buttons) {
        if (muted) {
            button->selected();
        } else {
            button->unselected();
        }
    }
}

// A screen model's "Music" and "Loop Music", read through their attributes. A missing attribute
// reads as no music and as the default loop flag, true.
std::shared_ptr<JXModelSound> screenMusic(const JXModelScreen& screen, bool& loop)
{
    auto* loopMusic = screen.getAttribute<JXAttributeBool>("Loop Music");
    loop = loopMusic ? loopMusic->getValue() : true;
    // The cast gives null both for a missing attribute and for one of another type, so either
    // reads as no music.
    auto* music = dynamic_cast<JXBaseAttributeModel<JXModelSound>*>(screen.getAttribute("Music"));
    return music ? music->getValue() : nullptr;
}

}  // namespace

JXSoundController::JXSoundController(JXSoundScreen* screen) : m_screen(screen)
{
    assert(screen);
}

void JXSoundController::setupButtons()
{
    const JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    const bool effectsMuted = settings.isEffectsMuted();
    const bool musicMuted = settings.isMusicMuted();

    // The lists are taken once, and later look changes reach only these buttons. The callbacks
    // hold a bare this, so the controller must outlive their last press.
    m_muteAllButtons = m_screen->getMuteButtonsWithAction("kMuteAllSound");
    m_muteEffectsButtons = m_screen->getMuteButtonsWithAction("kMuteSoundEffects");
    m_muteMusicButtons = m_screen->getMuteButtonsWithAction("kMuteBackgroundMusic");

    for (JXMuteButton* button : m_muteAllButtons) {
        button->setPressedCallback([this](JXMuteButton* pressed) { onMuteAll(pressed); });
    }
    for (JXMuteButton* button : m_muteEffectsButtons) {
        button->setPressedCallback([this](JXMuteButton* pressed) { onMuteEffects(pressed); });
    }
    for (JXMuteButton* button : m_muteMusicButtons) {
        button->setPressedCallback([this](JXMuteButton* pressed) { onMuteMusic(pressed); });
    }
    // The mute-all look needs both choices: with effects muted and music on, it shows unselected.
    showLook(m_muteAllButtons, effectsMuted && musicMuted);
    showLook(m_muteEffectsButtons, effectsMuted);
    showLook(m_muteMusicButtons, musicMuted);
}

void JXSoundController::refreshMuteAllButtons()
{
    const JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    showLook(m_muteAllButtons, settings.isEffectsMuted() && settings.isMusicMuted());
}

void JXSoundController::muteEffects()
{
    JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    if (settings.isEffectsMuted()) {
        return;
    }
    settings.setEffectsMuted(true);
    showLook(m_muteEffectsButtons, true);
    refreshMuteAllButtons();
    // Runs after the setting is on, so a finish callback triggered here cannot start a new effect.
    JXSound::stopAllEffects();
}

// Restarts nothing: muting stopped the effects for good, so only later plays are heard.
void JXSoundController::unmuteEffects()
{
    JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    if (!settings.isEffectsMuted()) {
        return;
    }
    settings.setEffectsMuted(false);
    showLook(m_muteEffectsButtons, false);
    refreshMuteAllButtons();
}

void JXSoundController::muteMusic()
{
    JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    if (settings.isMusicMuted()) {
        return;
    }
    // Read before stopMusic, since stopping resets the loop flag and may delete the sound. The
    // model is kept rather than the JXSound for the same reason.
    if (JXSound* music = JXSound::getCurrentMusic()) {
        m_savedMusic = music->getModel();
        m_savedMusicLoop = music->isLooping();
    }
    settings.setMusicMuted(true);
    showLook(m_muteMusicButtons, true);
    refreshMuteAllButtons();
    m_screen->stopMusic();
}

void JXSoundController::unmuteMusic()
{
    JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    if (!settings.isMusicMuted()) {
        return;
    }
    settings.setMusicMuted(false);
    showLook(m_muteMusicButtons, false);
    refreshMuteAllButtons();

    // Three sources are tried in order: the music saved at muting, the screen's own music, then
    // the first screen model that names one. The channel is asked again between them, because a
    // play call does not prove that anything started.
    if (m_savedMusic) {
        playMusicOnce(m_savedMusic, m_savedMusicLoop);
    }
    if (!isMusicChannelPlaying()) {
        m_screen->playMusic();
    }
    if (!isMusicChannelPlaying()) {
        for (const auto& screen : JXModelController::getInstance()->getModels<JXModelScreen>()) {
            bool loop = true;
            if (auto music = screenMusic(*screen, loop)) {
                playMusicOnce(music, loop);
                break;
            }
        }
    }
    // Forgotten after use, so that a later unmute does not bring back music from an earlier mute.
    m_savedMusic.reset();
    m_savedMusicLoop = false;
}

void JXSoundController::onMuteAll(JXMuteButton* pressed)
{
    (void)pressed;
    const JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    // Unmutes only when both are muted. With effects muted and music on, a press goes to the other
    // branch, where muteEffects returns early and muteMusic does the work.
    if (settings.isEffectsMuted() && settings.isMusicMuted()) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void JXSoundController::onMuteEffects(JXMuteButton* pressed)
{
    (void)pressed;
    if (JXSoundMuteSettings::get().isEffectsMuted()) {
        unmuteEffects();
    } else {
        muteEffects();
    }
}

void JXSoundController::onMuteMusic(JXMuteButton* pressed)
{
    (void)pressed;
    if (JXSoundMuteSettings::get().isMusicMuted()) {
        unmuteMusic();
    } else {
        muteMusic();
    }
}

void JXSoundController::playMusicOnce(const std::shared_ptr<JXModelSound>& model, bool loop)
{
    auto* sound = new JXSound(model, 0);
    // Nobody keeps the pointer: the sound deletes itself when stopped, for instance when other
    // music takes the channel. Its kind 0 matches only the bulk calls made for every kind.
    sound->setDeleteWhenFinished(true);
    sound->play(loop, true);
}

bool JXSoundController::isMusicChannelPlaying()
{
    // Asks the engine rather than JXSound::getCurrentMusic, which stays set after a non-looping
    // track has run out, as music gets no finish handler.
    return fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying();
}
