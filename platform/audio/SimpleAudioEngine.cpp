/*
 * Plays one background track at a time through the mixer, or only keeps time for it on the steady
 * clock when no audio device could be opened. Playing stops the current track, loads the file's
 * bytes and opens a music stream over them; the started and paused flags and two clock fields then
 * say where playback stands. With a device the mixer tells whether the track has ended, without
 * one the measured length does.
 */
#include "audio/SimpleAudioEngine.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "audio/AudioDevice.h"
#include "audio/AudioLibrary.h"
#include "audio/SoundFile.h"

namespace fw {
namespace {

// Only while an audio device is open (the engine is live): the libraries are loaded then.
const AudioLibrary& simpleMixer() { return AudioLibrary::get(); }

// Built on first use; after end() the next getInstance() builds a new engine, whose volume is back
// at 1.
SimpleAudioEngine* gInstance = nullptr;

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!gInstance) gInstance = new SimpleAudioEngine();
    return gInstance;
}

void SimpleAudioEngine::end() {
    delete gInstance;
    gInstance = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    live_ = AudioDevice::acquire();
    if (live_) simpleMixer().Mix_VolumeMusic(MIX_MAX_VOLUME);
}

SimpleAudioEngine::~SimpleAudioEngine() {
    stopBackgroundMusic(true);
    AudioDevice::release();
}

bool SimpleAudioEngine::load(const std::string& filePath) {
    // Without a device music_ stays null, so non-empty bytes_ mark the file as loaded.
    if (filePath == path_ && (music_ || (!live_ && !bytes_.empty()))) return true;
    unload();
    bytes_ = SoundFile::read(filePath);
    if (bytes_.empty()) return false;
    if (live_) {
        // The stream reads bytes_ in place, so they must stay unchanged while music_ is open; the
        // final 1 has the mixer close the stream itself.
        music_ = simpleMixer().Mix_LoadMUS_RW(simpleMixer().SDL_RWFromConstMem(bytes_.data(), int(bytes_.size())), 1);
        if (!music_) {
            SoundFile::reportNotASound(filePath, bytes_, true);
            bytes_.clear();
            return false;
        }
        const double duration = simpleMixer().Mix_MusicDuration(music_);
        length_ = duration > 0.0 ? duration : 0.0;
    } else {
        length_ = SoundFile::lengthSeconds(bytes_);
    }
    path_ = filePath;
    return true;
}

void SimpleAudioEngine::unload() {
    if (music_) {
        // The music goes before bytes_ are cleared, because it still reads from them.
        simpleMixer().Mix_HaltMusic();
        simpleMixer().Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    bytes_.clear();
    bytes_.shrink_to_fit();
    path_.clear();
    length_ = 0.0;
    started_ = false;
    paused_ = false;
}

// After 3 s of play, a pause and 2 s more, playedBefore_ is 3 and the running segment adds 2.
// Passes of a loop add up, so the result can exceed length_.
double SimpleAudioEngine::position() const {
    return playedBefore_ + (paused_ ? 0.0 : nowSeconds() - segmentStart_);
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    if (filePath != path_) stopBackgroundMusic(false);
    load(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    stopBackgroundMusic(false);
    if (!load(filePath)) return;
    // The mixer counts passes: 1 plays once, -1 repeats until halted.
    if (live_ && simpleMixer().Mix_PlayMusic(music_, loop ? -1 : 1) != 0) return;
    started_ = true;
    paused_ = false;
    loop_ = loop;
    playedBefore_ = 0.0;
    segmentStart_ = nowSeconds();
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (live_ && started_) simpleMixer().Mix_HaltMusic();
    started_ = false;
    paused_ = false;
    if (releaseData) unload();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (!started_ || paused_) return;
    // Taken before paused_ is set, since position() then leaves out the running segment.
    playedBefore_ = position();
    paused_ = true;
    if (live_) simpleMixer().Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (!started_ || !paused_) return;
    paused_ = false;
    segmentStart_ = nowSeconds();
    if (live_) simpleMixer().Mix_ResumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!started_) return;
    playedBefore_ = 0.0;
    segmentStart_ = nowSeconds();
    if (!live_) return;
    // A single pass that already ended has left the mixer: start it again.
    if (simpleMixer().Mix_PlayMusic(music_, loop_ ? -1 : 1) != 0) {
        started_ = false;
        return;
    }
    // Mix_PlayMusic starts the track running, so a paused one has to be paused again.
    if (paused_) simpleMixer().Mix_PauseMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    if (!started_ || paused_) return false;
    if (live_) return simpleMixer().Mix_PlayingMusic() != 0;
    return loop_ || position() < length_;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // The mixer takes whole steps up to 128: a volume of 0.5 becomes 64.
    if (live_) simpleMixer().Mix_VolumeMusic(int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

float SimpleAudioEngine::getBackgroundMusicVolume() { return volume_; }

}  // namespace fw
