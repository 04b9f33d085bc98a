#pragma once
// Plays the sound model of "Sound" while its "Enable" input is on. A true signal starts (or
// resumes) the sound at the next update; a false one stops it three updates later (a looped sound
// is paused instead, and resumes where it stopped), unless a true arrives in between. A one-shot
// sound ("Overlapping" on, "Looped" off) is fired on every true as a new self-deleting sound that
// nobody keeps, so copies may overlap and none can be stopped. Scripts see it as "ComponentSound".
// Main thread only.
#include "JXComponent.h"

class JXSound;

class JXComponentSound : public JXComponent {
public:
    // Sounds of components are of this kind.
    static constexpr int kSoundKind = 1;

    JXComponentSound();
    ~JXComponentSound() override;

    void update(float dt) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // True from the first start until the owned sound is destroyed: a stop or a pause leaves it
    // set.
    bool isPlaying() const { return m_playing; }
    // The owned (not one-shot) sound; null before the first true and after it was destroyed.
    JXSound* getSoundInstance() const { return m_sound; }

private:
    void requestStart();
    void requestStop();
    void fireOneShot();
    void ensureInstance();
    // The finish callback of the owned sound, run by its destructor.
    void onSoundFinished();
    bool isLooped() const;

    JXSound* m_sound = nullptr;  // owned
    bool m_paused = false;
    bool m_startRequest = false;
    bool m_playing = false;
    int m_stopCountdown = -1;  // updates left before the stop; -1: none
};
