#pragma once
// Sound effects: any number of sounds at once, each known by an id that play2d hands out.
// Ids increase and are never reused in a run, so a stale id finds nothing: getters answer
// 0/false (getState: ERROR) and setters do nothing. All calls on the main thread.
#include <functional>
#include <string>

namespace fw {

// Play profiles exist in the framework's signature only; every sound plays alike.
class AudioProfile;

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

    // Called with the id and the path of a sound that played to its natural end.
    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    // Starts the file at the given volume (0..1). INVALID_AUDIO_ID when it cannot be read or decoded.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);
    static AudioState getState(int audioId);

    static void pause(int audioId);
    static void pauseAll();
    static void resume(int audioId);
    static void resumeAll();
    // Stopping never calls the finish callback.
    static void stop(int audioId);
    static void stopAll();

    // Called on the main thread, in the system step of the Director's next frame, once a
    // non-looping sound has played to its end. A sound whose loop flag is switched off ends after its current pass.
    static void setFinishCallback(int audioId, const FinishCallback& callback);

    // Decodes a file ahead of its first play; the decoded sound stays cached until uncacheAll.
    static void preload(const std::string& filePath);
    // Drops the cache; sounds still playing keep their data until they end.
    static void uncacheAll();

    // Stops everything without callbacks and lets go of the audio device.
    static void end();

    // Delivers the finish callbacks of the sounds that ended since the last call. The engine
    // registers it, when it starts, as a system update of the Director's scheduler, so every
    // frame calls it; code that runs no frames (tests) may call it directly.
    static void dispatchFinished();
};

}  // namespace fw
