/*
 * Plays a sound model either on SimpleAudioEngine's single music channel or as an effect in
 * AudioEngine. m_engineId tells the two apart: any value but -1 is an effect, while music keeps -1
 * and is recognised by s_currentMusic. play sets these up and stop clears them; the natural end of
 * an effect arrives through onFinished instead. Both stop and onFinished may delete the object, so
 * loops over several sounds hold handles and look each one up again before using it.
 */
#include "JXSound.h"

#include "JXModelSound.h"
#include "JXSoundMuteSettings.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cassert>

using fw::AudioEngine;
using fw::SimpleAudioEngine;

namespace {

std::vector<JXSound*> s_liveSounds;
JXSound* s_currentMusic = nullptr;
std::uint64_t s_lastSerial = 0;

bool matchesKind(const JXSound& sound, int kind)
{
    return kind == JXSound::kAllKinds || sound.getKind() == kind;
}

}  // namespace

JXSound::JXSound(std::shared_ptr<JXModelSound> model, int kind)
    : m_model(std::move(model)), m_kind(kind), m_serial(++s_lastSerial)
{
    s_liveSounds.push_back(this);
}

JXSound::~JXSound()
{
    // Cleared first, because a stop() made here or by the callback would otherwise delete an
    // object that is already being destroyed. The callback runs before stop(), while the sound is
    // still in the live list.
    m_deleteWhenFinished = false;
    if (m_finishCallback) {
        m_finishCallback();
    }
    stop();
    s_liveSounds.erase(std::find(s_liveSounds.begin(), s_liveSounds.end(), this));
}

void JXSound::play(bool loop, bool music)
{
    assert(m_model);
    const JXSoundMuteSettings& settings = JXSoundMuteSettings::get();
    // Returns before anything is touched, so a muted call leaves an earlier playback of this sound
    // as it was.
    if (music ? settings.isMusicMuted() : settings.isEffectsMuted()) {
        return;
    }
    // The flag is put aside for the whole call: the stop() below, or one caused by another sound's
    // finish callback, would otherwise delete this object in the middle of play.
    const bool deleteWhenFinished = m_deleteWhenFinished;
    m_deleteWhenFinished = false;

    int earlierEngineId = -1;
    if (s_currentMusic == this) {
        stop();
    } else {
        // An earlier effect is stopped only after its replacement has started. If this sound owned
        // the music channel, stop() has already released it and there is no engine id to keep.
        earlierEngineId = m_engineId;
    }

    const std::string path = m_model->getPath();
    if (music) {
        if (s_currentMusic) {
            // This may delete the other sound. Its stop() also sets s_currentMusic to null, so the
            // new owner must be recorded afterwards.
            s_currentMusic->stop();
        }
        SimpleAudioEngine* channel = SimpleAudioEngine::getInstance();
        channel->playBackgroundMusic(path, loop);
        channel->setBackgroundMusicVolume(m_volume);
        m_engineId = -1;
        m_state = kStatePlaying;
        s_currentMusic = this;
        m_musicLoop = loop;
    } else {
        m_engineId = AudioEngine::play2d(path, loop, m_volume, nullptr);
        m_state = kStatePlaying;
        // A looping effect has no natural end to report; stopLooping installs the handler when it
        // gets one.
        if (!loop) {
            installFinishHandler();
        }
    }

    // The effect of an earlier play still sounding is replaced by the new playback.
    if (earlierEngineId != -1) {
        stopEngineSound(earlierEngineId);
    }
    m_deleteWhenFinished = deleteWhenFinished;
}

void JXSound::stop()
{
    if (m_state == kStateStopped) {
        return;
    }
    const bool deleteWhenFinished = m_deleteWhenFinished;
    m_deleteWhenFinished = false;
    if (m_engineId != -1) {
        stopEngineSound(m_engineId);
    }
    if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
        s_currentMusic = nullptr;
        m_musicLoop = false;
    }
    m_engineId = -1;
    m_state = kStateStopped;
    // Deletion comes last since no member may be touched after it. The state is already stopped by
    // then, so the destructor's own stop() returns at once.
    if (deleteWhenFinished) {
        delete this;
    }
}

void JXSound::pause()
{
    if (m_state != kStatePlaying) {
        return;
    }
    if (m_engineId != -1) {
        AudioEngine::pause(m_engineId);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    }
    m_state = kStatePaused;
}

void JXSound::resume()
{
    if (m_state != kStatePaused) {
        return;
    }
    if (m_engineId != -1) {
        AudioEngine::resume(m_engineId);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
    m_state = kStatePlaying;
}

void JXSound::setVolume(float volume)
{
    m_volume = volume;
    if (m_state == kStateStopped) {
        return;
    }
    if (m_engineId != -1) {
        AudioEngine::setVolume(m_engineId, volume);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(volume);
    }
}

float JXSound::getVolume() const
{
    // Reports what is sounding, not the stored value: after setVolume(0.5f) on a stopped sound
    // this returns 0, and the 0.5 is used by the next play.
    if (m_state == kStateStopped) {
        return 0.0f;
    }
    if (m_engineId != -1) {
        return AudioEngine::getVolume(m_engineId);
    }
    if (s_currentMusic == this) {
        return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume();
    }
    return 0.0f;
}

bool JXSound::isLooping() const
{
    // A stopped sound reads as not looping, because stop() resets m_musicLoop along with the
    // engine id.
    return m_engineId != -1 ? AudioEngine::isLoop(m_engineId) : m_musicLoop;
}

void JXSound::stopLooping()
{
    if (m_engineId == -1 || m_state != kStatePlaying || !AudioEngine::isLoop(m_engineId)) {
        return;
    }
    // The handler goes in before the loop is switched off, so that an end following at once is
    // still reported.
    installFinishHandler();
    AudioEngine::setLoop(m_engineId, false);
}

void JXSound::installFinishHandler()
{
    // The handler finds the sound by its serial, so a report that outlives the sound finds nothing.
    const Handle handle{this, m_serial};
    AudioEngine::setFinishCallback(m_engineId, [handle](int engineId, const std::string&) {
        if (JXSound* sound = find(handle)) {
            sound->onFinished(engineId);
        }
    });
}

void JXSound::onFinished(int engineId)
{
    // Only the current playback may change the state: if effect 7 was replaced by effect 8, a
    // report for 7 must not mark the sound as stopped.
    if (engineId != m_engineId) {
        return;
    }
    m_engineId = -1;
    m_state = kStateStopped;
    if (m_deleteWhenFinished) {
        delete this;
    }
}

void JXSound::stopEngineSound(int engineId)
{
    AudioEngine::setFinishCallback(engineId, nullptr);
    AudioEngine::stop(engineId);
}

std::vector<JXSound::Handle> JXSound::liveHandles(int kind)
{
    std::vector<Handle> handles;
    for (JXSound* sound : s_liveSounds) {
        if (matchesKind(*sound, kind)) {
            handles.push_back({sound, sound->m_serial});
        }
    }
    return handles;
}

JXSound* JXSound::find(const Handle& handle)
{
    for (JXSound* sound : s_liveSounds) {
        // The address is compared first and the serial is read through the list's own live
        // pointer, so a freed sound's memory is never read.
        if (sound == handle.sound && sound->m_serial == handle.serial) {
            return sound;
        }
    }
    return nullptr;
}

// The bulk operations walk a snapshot: stopping a sound may delete it, and finish callbacks may
// delete or create other sounds.
void JXSound::pauseAll(int kind)
{
    for (const Handle& handle : liveHandles(kind)) {
        if (JXSound* sound = find(handle); sound && sound->m_state == kStatePlaying) {
            sound->pause();
        }
    }
}

void JXSound::resumeAll(int kind)
{
    for (const Handle& handle : liveHandles(kind)) {
        if (JXSound* sound = find(handle); sound && sound->m_state == kStatePaused) {
            sound->resume();
        }
    }
}

void JXSound::stopAll(int kind, bool destroy)
{
    const std::vector<Handle> handles = liveHandles(kind);
    for (const Handle& handle : handles) {
        if (JXSound* sound = find(handle)) {
            sound->stop();
        }
    }
    if (destroy) {
        for (const Handle& handle : handles) {
            // find returns null for sounds that stop() already deleted, and deleting null does
            // nothing. Sounds created by callbacks during the loops are not in the snapshot and
            // are left alone.
            delete find(handle);
        }
    }
}

void JXSound::stopAllEffects()
{
    for (const Handle& handle : liveHandles(kAllKinds)) {
        // Music holds no engine id, so it is passed over and keeps playing.
        if (JXSound* sound = find(handle); sound && sound->m_engineId != -1) {
            sound->stop();
        }
    }
    AudioEngine::stopAll();
}

std::vector<JXSound*> JXSound::getLiveSounds()
{
    return s_liveSounds;
}

JXSound* JXSound::getCurrentMusic()
{
    return s_currentMusic;
}
