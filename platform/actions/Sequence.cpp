/*
 * Turns overall progress into elapsed time and walks the actions with it. _current is the action
 * being played, and _currentStarted tells whether it has been started and so needs a stop.
 */
#include "actions/Sequence.h"

namespace fw {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        // The whole list is checked before anything is allocated or retained, so a null entry
        // leaves nothing to undo.
        if (!action) return nullptr;
        duration += action->getDuration();
    }
    auto* sequence = new Sequence();
    sequence->initWithDuration(duration);
    for (FiniteTimeAction* action : actions) {
        action->retain();
        sequence->_actions.push_back(action);
    }
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float time = t * _duration;
    float start = 0.0f;
    for (size_t i = 0; i < _current; ++i) start += _actions[i]->getDuration();
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        const float end = start + action->getDuration();
        // Durations 1, 0 and 3 with t 0.5 give time 2: the first two actions finish in this one
        // call and the third gets (2 - 1) / 3. The test on t finishes whatever is left even if
        // rounding puts the summed end slightly above time.
        if (time >= end || t >= 1.0f) {
            action->update(1.0f);
            action->stop();
            ++_current;
            _currentStarted = false;
            start = end;
            continue;
        }
        action->update((time - start) / action->getDuration());
        break;
    }
}

}  // namespace fw
