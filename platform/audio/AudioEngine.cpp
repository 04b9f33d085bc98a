#include "audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/AudioLibrary.h"
#include "app/Director.h"
#include "app/Scheduler.h"
#include "audio/SoundFile.h"
#include "fs/FileUtils.h"

namespace fw {
namespace {

// Only while an audio device is open (the engine is live): the libraries are loaded then.
const AudioLibrary& mixer() { return AudioLibrary::get(); }

using SteadyClock = std::chrono::steady_clock;

constexpr int kInitialChannels = 16;
constexpr int kChannelStep = 16;

// One decoded file. Without an audio device only its length is known.
struct Clip {
    Mix_Chunk* chunk = nullptr;
    double length = 0.0;  // seconds of one pass
    ~Clip() {
        if (chunk) mixer().Mix_FreeChunk(chunk);
    }
};

struct Instance {
    std::string path;
    std::shared_ptr<Clip> clip;  // keeps the data alive while the mixer plays it
    int channel = -1;            // mixer channel; -1 without an audio device
    bool loop = false;
    bool channelLoops = false;   // the loop count the channel was started with
    bool expiring = false;       // a looping channel told to end after its current pass
    float volume = 1.0f;
    AudioEngine::AudioState state = AudioEngine::AudioState::PLAYING;
    AudioEngine::FinishCallback onFinish;
    // Play position = playedBefore + time since segmentStart while playing, in seconds.
    double playedBefore = 0.0;
    SteadyClock::time_point segmentStart;
};

struct Engine {
    bool live = false;  // an audio device is open
    int nextId = 0;
    std::map<std::string, std::shared_ptr<Clip>> cache;
    std::map<int, Instance> instances;
};

std::unique_ptr<Engine>& engineSlot() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

// Shared with the mixer's thread, which reports finished channels. Never call SDL_mixer while
// holding this lock: the mixer calls back with its own lock held, so the order would invert.
std::mutex gChannelMutex;
std::vector<int> gChannelOwner;  // audio id per mixer channel, -1 when free or stopped
std::vector<int> gFinishedIds;

void onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(gChannelMutex);
    if (channel < 0 || channel >= int(gChannelOwner.size())) return;
    if (gChannelOwner[channel] >= 0) gFinishedIds.push_back(gChannelOwner[channel]);
    gChannelOwner[channel] = -1;
}

// The Director's frame delivers finish callbacks in its scheduler's system step. The scheduler
// entry is keyed by the address of this tag.
char gFrameHookTag;
Scheduler* gHookedScheduler = nullptr;

void hookIntoFrames() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->schedulePerFrame([](float) { AudioEngine::dispatchFinished(); }, &gFrameHookTag,
                                Scheduler::PRIORITY_SYSTEM, false);
    gHookedScheduler = scheduler;
}

void unhookFromFrames() {
    // After Director::end() has taken effect its scheduler, and the entry with it, is gone.
    Director* director = Director::peekInstance();
    if (director && director->getScheduler() == gHookedScheduler) {
        director->getScheduler()->unscheduleUpdate(&gFrameHookTag);
    }
    gHookedScheduler = nullptr;
}

Engine& engine() {
    auto& slot = engineSlot();
    if (!slot) {
        slot = std::make_unique<Engine>();
        slot->live = AudioDevice::acquire();
        if (slot->live) {
            mixer().Mix_AllocateChannels(kInitialChannels);
            {
                std::lock_guard<std::mutex> lock(gChannelMutex);
                gChannelOwner.assign(kInitialChannels, -1);
                gFinishedIds.clear();
            }
            mixer().Mix_ChannelFinished(onChannelFinished);
        }
        hookIntoFrames();
    }
    return *slot;
}

Instance* find(int audioId) {
    auto& slot = engineSlot();
    if (!slot) return nullptr;
    auto it = slot->instances.find(audioId);
    return it == slot->instances.end() ? nullptr : &it->second;
}

double position(const Instance& inst) {
    double seconds = inst.playedBefore;
    if (inst.state == AudioEngine::AudioState::PLAYING) {
        seconds += std::chrono::duration<double>(SteadyClock::now() - inst.segmentStart).count();
    }
    return seconds;
}

// Seconds left in the current pass of a looping sound.
double restOfPass(const Instance& inst) {
    if (inst.clip->length <= 0.0) return 0.0;
    return inst.clip->length - std::fmod(position(inst), inst.clip->length);
}

int mixerVolume(float volume) { return int(std::lround(volume * MIX_MAX_VOLUME)); }

// Clips are cached by full path, so two names of one file share their data.
std::shared_ptr<Clip> loadClip(Engine& e, const std::string& name) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        SoundFile::reportNoSound(name);
        return nullptr;
    }
    auto cached = e.cache.find(path);
    if (cached != e.cache.end()) return cached->second;
    // Read and reported under the name the game gives, as the music channel does.
    const std::vector<unsigned char> bytes = SoundFile::read(name);
    if (bytes.empty()) return nullptr;
    auto clip = std::make_shared<Clip>();
    if (e.live) {
        clip->chunk = mixer().Mix_LoadWAV_RW(mixer().SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!clip->chunk) {
            SoundFile::reportNotASound(name, bytes, false);
            return nullptr;
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        mixer().Mix_QuerySpec(&frequency, &format, &channels);
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        clip->length = bytesPerSecond > 0 ? clip->chunk->alen / bytesPerSecond : 0.0;
    } else {
        clip->length = SoundFile::lengthSeconds(bytes);
    }
    e.cache[path] = clip;
    return clip;
}

// A mixer channel that nobody owns, growing the mixer's set when all are taken.
int freeChannel() {
    std::vector<int> owners;
    {
        std::lock_guard<std::mutex> lock(gChannelMutex);
        owners = gChannelOwner;
    }
    // Only the main thread claims channels, so a channel seen free here stays free.
    const int count = int(owners.size());
    for (int ch = 0; ch < count; ++ch) {
        if (owners[ch] < 0 && !mixer().Mix_Playing(ch)) return ch;
    }
    mixer().Mix_AllocateChannels(count + kChannelStep);
    std::lock_guard<std::mutex> lock(gChannelMutex);
    gChannelOwner.resize(count + kChannelStep, -1);
    return count;
}

// Starts the instance's clip from the beginning. The channel's owner is set before the channel
// starts so that even a sound shorter than one mixer buffer reports its end.
bool startChannel(int audioId, Instance& inst) {
    const int ch = freeChannel();
    {
        std::lock_guard<std::mutex> lock(gChannelMutex);
        gChannelOwner[ch] = audioId;
    }
    mixer().Mix_Volume(ch, mixerVolume(inst.volume));
    if (mixer().Mix_PlayChannel(ch, inst.clip->chunk, inst.loop ? -1 : 0) < 0) {
        std::lock_guard<std::mutex> lock(gChannelMutex);
        gChannelOwner[ch] = -1;
        return false;
    }
    inst.channel = ch;
    inst.channelLoops = inst.loop;
    inst.expiring = false;
    inst.playedBefore = 0.0;
    inst.segmentStart = SteadyClock::now();
    return true;
}

// Silences the instance's channel; its end is not reported.
void haltChannel(Instance& inst) {
    if (inst.channel < 0) return;
    {
        std::lock_guard<std::mutex> lock(gChannelMutex);
        gChannelOwner[inst.channel] = -1;
    }
    mixer().Mix_HaltChannel(inst.channel);
    inst.channel = -1;
}

void expireAfterPass(Instance& inst) {
    const int ms = std::max(1, int(std::ceil(restOfPass(inst) * 1000.0)));
    mixer().Mix_ExpireChannel(inst.channel, ms);
}

}  // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile*) {
    Engine& e = engine();
    std::shared_ptr<Clip> clip = loadClip(e, filePath);
    if (!clip) return INVALID_AUDIO_ID;
    Instance inst;
    inst.path = filePath;
    inst.clip = std::move(clip);
    inst.loop = loop;
    inst.volume = std::clamp(volume, 0.0f, 1.0f);
    inst.segmentStart = SteadyClock::now();
    const int audioId = e.nextId++;
    if (e.live && !startChannel(audioId, inst)) return INVALID_AUDIO_ID;
    e.instances.emplace(audioId, std::move(inst));
    return audioId;
}

void AudioEngine::setLoop(int audioId, bool loop) {
    Instance* inst = find(audioId);
    if (!inst || inst->loop == loop) return;
    inst->loop = loop;
    if (!loop) {
        // Finish the current pass: restart the position count at the pass's offset.
        if (inst->clip->length > 0.0) {
            const double offset = std::fmod(position(*inst), inst->clip->length);
            inst->playedBefore = offset;
            inst->segmentStart = SteadyClock::now();
        }
        if (inst->channel >= 0 && inst->channelLoops) {
            inst->expiring = true;
            if (inst->state == AudioState::PLAYING) expireAfterPass(*inst);
        }
    } else if (inst->expiring) {
        inst->expiring = false;
        mixer().Mix_ExpireChannel(inst->channel, 0);
    }
    // A channel started without looping that is now meant to loop restarts when it ends.
}

bool AudioEngine::isLoop(int audioId) {
    const Instance* inst = find(audioId);
    return inst && inst->loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
    Instance* inst = find(audioId);
    if (!inst) return;
    inst->volume = std::clamp(volume, 0.0f, 1.0f);
    if (inst->channel >= 0) mixer().Mix_Volume(inst->channel, mixerVolume(inst->volume));
}

float AudioEngine::getVolume(int audioId) {
    const Instance* inst = find(audioId);
    return inst ? inst->volume : 0.0f;
}

AudioEngine::AudioState AudioEngine::getState(int audioId) {
    const Instance* inst = find(audioId);
    return inst ? inst->state : AudioState::ERROR;
}

void AudioEngine::pause(int audioId) {
    Instance* inst = find(audioId);
    if (!inst || inst->state != AudioState::PLAYING) return;
    inst->playedBefore = position(*inst);
    inst->state = AudioState::PAUSED;
    if (inst->channel >= 0) {
        mixer().Mix_Pause(inst->channel);
        // The mixer's expiry runs on wall time, paused or not: re-armed on resume.
        if (inst->expiring) mixer().Mix_ExpireChannel(inst->channel, 0);
    }
}

void AudioEngine::pauseAll() {
    auto& slot = engineSlot();
    if (!slot) return;
    for (auto& [audioId, inst] : slot->instances) pause(audioId);
}

void AudioEngine::resume(int audioId) {
    Instance* inst = find(audioId);
    if (!inst || inst->state != AudioState::PAUSED) return;
    inst->state = AudioState::PLAYING;
    inst->segmentStart = SteadyClock::now();
    if (inst->channel >= 0) {
        mixer().Mix_Resume(inst->channel);
        if (inst->expiring) expireAfterPass(*inst);
    }
}

void AudioEngine::resumeAll() {
    auto& slot = engineSlot();
    if (!slot) return;
    for (auto& [audioId, inst] : slot->instances) resume(audioId);
}

void AudioEngine::stop(int audioId) {
    auto& slot = engineSlot();
    if (!slot) return;
    auto it = slot->instances.find(audioId);
    if (it == slot->instances.end()) return;
    haltChannel(it->second);
    slot->instances.erase(it);
}

void AudioEngine::stopAll() {
    auto& slot = engineSlot();
    if (!slot) return;
    for (auto& [audioId, inst] : slot->instances) haltChannel(inst);
    slot->instances.clear();
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback) {
    Instance* inst = find(audioId);
    if (inst) inst->onFinish = callback;
}

void AudioEngine::preload(const std::string& filePath) { loadClip(engine(), filePath); }

void AudioEngine::uncacheAll() {
    auto& slot = engineSlot();
    if (slot) slot->cache.clear();
}

void AudioEngine::end() {
    auto& slot = engineSlot();
    if (!slot) return;
    stopAll();
    slot->cache.clear();
    if (slot->live) {
        mixer().Mix_ChannelFinished(nullptr);
        std::lock_guard<std::mutex> lock(gChannelMutex);
        gChannelOwner.clear();
        gFinishedIds.clear();
    }
    slot.reset();
    unhookFromFrames();
    AudioDevice::release();
}

void AudioEngine::dispatchFinished() {
    auto& slot = engineSlot();
    if (!slot) return;
    std::vector<int> ended;
    if (slot->live) {
        std::lock_guard<std::mutex> lock(gChannelMutex);
        ended.swap(gFinishedIds);
    } else {
        for (const auto& [audioId, inst] : slot->instances) {
            if (!inst.loop && inst.state == AudioState::PLAYING && position(inst) >= inst.clip->length) {
                ended.push_back(audioId);
            }
        }
    }
    for (int audioId : ended) {
        // A callback may stop, play or end anything: look every id up afresh.
        auto& current = engineSlot();
        if (!current) return;
        auto it = current->instances.find(audioId);
        if (it == current->instances.end()) continue;  // stopped after its end was reported
        Instance& inst = it->second;
        inst.channel = -1;
        if (inst.loop) {
            // Looping was switched on after a single-pass start: go round again.
            const AudioState state = inst.state;
            if (!startChannel(audioId, inst)) {
                current->instances.erase(it);
                continue;
            }
            if (state == AudioState::PAUSED) {
                inst.state = AudioState::PLAYING;
                pause(audioId);
            }
            continue;
        }
        FinishCallback callback = std::move(inst.onFinish);
        const std::string path = inst.path;
        current->instances.erase(it);
        if (callback) callback(audioId, path);
    }
}

}  // namespace fw
