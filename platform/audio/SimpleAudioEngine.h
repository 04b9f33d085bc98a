#pragma once
// The one background-music channel. A new track replaces the current one; the volume (0..1)
// stays across tracks. An unreadable file plays as silence without a message. Main thread only.
#include <string>
#include <vector>

struct _Mix_Music;

namespace fw {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops the music, frees the instance and lets go of the audio device.
    static void end();

    // Reads and opens the track so that playing it later starts without delay.
    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop = false);
    // releaseData frees the track; otherwise it stays loaded for the next play of the same file.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Back to the start of the track, keeping the paused or playing state.
    void rewindBackgroundMusic();
    // Started, neither stopped nor paused, and not yet at the end of a single pass.
    bool isBackgroundMusicPlaying();

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume();

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    bool load(const std::string& filePath);
    void unload();
    double position() const;

    bool live_ = false;  // an audio device is open
    std::string path_;
    std::vector<unsigned char> bytes_;  // the mixer streams from these while the track is open
    _Mix_Music* music_ = nullptr;
    double length_ = 0.0;  // seconds; for the silent clock without an audio device
    bool started_ = false;
    bool paused_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    double playedBefore_ = 0.0;  // seconds played up to the last pause
    double segmentStart_ = 0.0;  // steady-clock seconds when playing last (re)started
};

}  // namespace fw
