/*
 * Starts a self-deleting sound and decides from its state right after play whether the caller gets
 * it or it is destroyed on the spot.
 */
#include "JXOneShotSound.h"

#include "JXSound.h"

JXSound* playOneShot(const std::shared_ptr<JXModelSound>& model, int kind, std::function<void()> onFinish, float volume)
{
    if (!model) {
        return nullptr;
    }
    auto* sound = new JXSound(model, kind);
    sound->setDeleteWhenFinished(true);
    sound->setFinishCallback(std::move(onFinish));
    sound->setVolume(volume);
    sound->play(false, false);
    if (sound->getState() != JXSound::kStatePlaying || sound->getEngineId() == -1) {
        delete sound;
        return nullptr;
    }
    return sound;
}
