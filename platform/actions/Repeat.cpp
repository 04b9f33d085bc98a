/*
 * Splits one progress value from 0 to 1 into equal slices, one for each run of the inner action.
 * _total counts the runs already finished; it picks the slice in update and decides isDone.
 */
#include "actions/Repeat.h"

namespace fw {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) return nullptr;
    auto* repeat = new Repeat();
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->_innerAction = action;
    action->retain();
    repeat->_times = times;
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() { safeRelease(_innerAction); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float slice = 1.0f / static_cast<float>(_times);
    // Finish every repetition the progress has passed, restarting the inner action after each.
    while (_total < _times && t >= slice * static_cast<float>(_total + 1)) {
        _innerAction->update(1.0f);
        ++_total;
        _innerAction->stop();
        if (_total < _times) _innerAction->startWithTarget(_target ? _target : _originalTarget);
    }
    // With _times 4 and t 0.6 a slice is 0.25: the loop finishes two runs, and the third gets (0.6
    // - 0.5) / 0.25 = 0.4.
    if (_total < _times) _innerAction->update((t - slice * static_cast<float>(_total)) / slice);
}

}  // namespace fw
