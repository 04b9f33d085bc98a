#pragma once
// One playable sound bound to a sound model: music on the single background-music channel, or an
// effect on the audio engine. Every JXSound stands in a process-wide list of live sounds (in
// construction order) so that whole kinds of sounds can be paused, resumed or stopped at once.
//
// Ownership: the creator allocates a sound with new and deletes it, unless it marks the sound
// delete-when-finished, in which case the sound deletes itself when it stops or when its
// non-looping effect reaches its natural end. The finish callback runs when the sound is destroyed.
// Main thread only; end-of-sound reports arrive on the main thread too (the Director's frame or
// fw::AudioEngine::dispatchFinished).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class JXModelSound;

class JXSound {
public:
    // Kinds are categories chosen by the creators; 0 in the bulk operations means every kind.
    static constexpr int kAllKinds = 0;

    static constexpr int kStateStopped = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStatePaused = 2;

    JXSound(std::shared_ptr<JXModelSound> model, int kind);
    ~JXSound();
    JXSound(const JXSound&) = delete;
    JXSound& operator=(const JXSound&) = delete;

    // Nothing when the settings mute the channel. Music takes the music channel from the current
    // music sound; an effect replaces this sound's earlier effect. May not delete this sound.
    void play(bool loop, bool music);
    // Nothing when stopped. Deletes this sound when it is delete-when-finished.
    void stop();
    void pause();
    void resume();
    // Volume 0..1; stored always, applied when not stopped.
    void setVolume(float volume);
    float getVolume() const;
    bool isLooping() const;
    // A looping effect finishes its current pass and then ends like a single one.
    void stopLooping();

    const std::shared_ptr<JXModelSound>& getModel() const { return m_model; }
    int getKind() const { return m_kind; }
    // The audio engine's id of the playing effect; -1 for music and stopped sounds.
    int getEngineId() const { return m_engineId; }
    int getState() const { return m_state; }
    bool isDeleteWhenFinished() const { return m_deleteWhenFinished; }
    void setDeleteWhenFinished(bool deleteWhenFinished) { m_deleteWhenFinished = deleteWhenFinished; }
    void setFinishCallback(std::function<void()> callback) { m_finishCallback = std::move(callback); }

    // Each acts on the live sounds of the kind (kAllKinds: every sound).
    static void pauseAll(int kind);
    static void resumeAll(int kind);
    // Stops them; with destroy, deletes the ones still alive afterwards, so none survives.
    static void stopAll(int kind, bool destroy);
    // Stops every sound that holds an effect on the audio engine, then everything else the engine
    // plays. The engine's own stop-all reports no ends, so delete-when-finished effects would live
    // on forever: stopping them here deletes them (and runs their finish callbacks).
    static void stopAllEffects();

    // A snapshot of the live sounds in construction order.
    static std::vector<JXSound*> getLiveSounds();
    // The sound that owns the music channel, or null.
    static JXSound* getCurrentMusic();

private:
    // A live sound and its serial number; a freed sound, or a new one at a reused address, no
    // longer matches.
    struct Handle {
        JXSound* sound;
        std::uint64_t serial;
    };
    static std::vector<Handle> liveHandles(int kind);
    static JXSound* find(const Handle& handle);

    // The end-of-sound handler of the engine sound engineId.
    void onFinished(int engineId);
    void installFinishHandler();
    // Takes the handler off an engine sound, then stops it: a stopped sound must not report.
    static void stopEngineSound(int engineId);

    std::shared_ptr<JXModelSound> m_model;
    int m_kind = 0;
    int m_engineId = -1;
    int m_state = kStateStopped;
    bool m_deleteWhenFinished = false;
    bool m_musicLoop = false;
    float m_volume = 1.0f;
    std::function<void()> m_finishCallback;
    std::uint64_t m_serial = 0;
};
