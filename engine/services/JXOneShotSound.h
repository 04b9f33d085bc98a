#pragma once
// The play-and-forget effect of game objects and buttons: a new sound of the kind that plays the
// model once and deletes itself when it ends. An effect that does not start (a muted channel, no
// audio device) never reports an end, so it would never delete itself: it is deleted at once,
// running its finish callback. Main thread only.
#include <functional>
#include <memory>

class JXModelSound;
class JXSound;

// The playing sound, which the caller must not delete; null when nothing plays (no model, or the
// effect did not start).
JXSound* playOneShot(const std::shared_ptr<JXModelSound>& model, int kind, std::function<void()> onFinish = nullptr,
                     float volume = 1.0f);
