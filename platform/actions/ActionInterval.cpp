/*
 * Turns elapsed time into progress for update, counting afresh from each start.
 */
#include "actions/ActionInterval.h"

#include <algorithm>

namespace fw {

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which finishes on the first step.
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    // With duration 2 and steps of 0.5, update gets 0, 0.25, 0.5, 0.75 and 1: five steps, as the
    // first adds no time.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    const float progress = _duration > 0.0f ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    // A zero duration finishes on its first step.
    if (_duration <= 0.0f) _elapsed = std::max(_elapsed, 0.0f);
    update(std::max(0.0f, progress));
}

}  // namespace fw
