/*
 * Turns on and off signals into requests that the next updates carry out on one owned sound. A
 * signal only sets the start flag or the stop countdown, each cancelling the other, so the last
 * signal before an update wins. One-shot sounds bypass this and are fired straight from the
 * signal. The owned sound is made on the first start and forgotten when its finish callback runs;
 * the next start then makes another.
 */
#include "JXComponentSound.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeTable.h"
#include "JXModelSound.h"
#include "JXOneShotSound.h"
#include "JXSound.h"

namespace {

// Updates between a false on "Enable" and the stop.
constexpr int kStopDelay = 3;

} // namespace

JXComponentSound::JXComponentSound()
{
    createJsObject("ComponentSound");
}

JXComponentSound::~JXComponentSound()
{
    if (JXSound* sound = m_sound) {
        // The finish callback runs inside the delete and must not reach this dying component.
        sound->setFinishCallback(nullptr);
        m_sound = nullptr;
        delete sound;
    }
}

bool JXComponentSound::isLooped() const
{
    return attributeValue(getAttributeAs<JXAttributeBool>("Looped"));
}

void JXComponentSound::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (!port || port->getName() != "Enable") {
        return;
    }
    if (value) {
        requestStart();
    } else {
        requestStop();
    }
}

void JXComponentSound::requestStart()
{
    if (!attributeValue(getAttributeAs<JXAttributeSound>("Sound"))) {
        return;
    }
    const bool overlapping = attributeValue(getAttributeAs<JXAttributeBool>("Overlapping"));
    // "Looped" wins over "Overlapping": with both on, the owned sound is used, which a false can
    // still pause.
    if (overlapping && !isLooped()) {
        fireOneShot();
        return;
    }
    ensureInstance();
    m_startRequest = true;
    m_stopCountdown = -1;
}

void JXComponentSound::fireOneShot()
{
    playOneShot(attributeValue(getAttributeAs<JXAttributeSound>("Sound")), kSoundKind, nullptr,
                attributeValue(getAttributeAs<JXAttributeFloat>("Volume")));
}

void JXComponentSound::ensureInstance()
{
    if (m_sound) {
        return;
    }
    // Sound and volume are read only here for the owned sound, so a changed attribute counts from
    // the next instance on.
    m_sound = new JXSound(attributeValue(getAttributeAs<JXAttributeSound>("Sound")), kSoundKind);
    m_sound->setVolume(attributeValue(getAttributeAs<JXAttributeFloat>("Volume")));
    m_sound->setFinishCallback([this] { onSoundFinished(); });
}

void JXComponentSound::requestStop()
{
    if (!m_sound) {
        return;
    }
    m_stopCountdown = kStopDelay;
    m_startRequest = false;
}

void JXComponentSound::update(float)
{
    if (!m_sound) {
        return;
    }
    if (m_stopCountdown >= 0) {
        // From 3 the updates count 2, 1, 0, and the third one acts. A true after the second sets
        // the countdown from 1 back to -1, and the sound is not stopped.
        if (--m_stopCountdown == 0) {
            m_stopCountdown = -1;
            m_startRequest = false;
            if (isLooped()) {
                m_sound->pause();
                m_paused = true;
            } else {
                m_sound->stop();
            }
        }
        return;
    }
    if (!m_startRequest) {
        return;
    }
    m_startRequest = false;
    m_playing = true;
    m_stopCountdown = -1;
    if (m_paused && isLooped()) {
        m_sound->resume();
        m_paused = false;
    } else {
        m_sound->play(isLooped(), false);
    }
}

void JXComponentSound::onSoundFinished()
{
    // Only drops the pointer: this runs inside the sound's destructor, so deleting it here would
    // destroy it twice.
    m_playing = false;
    m_sound = nullptr;
}
