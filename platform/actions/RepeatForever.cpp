/*
 * Passes frame time straight to the inner action's step, because the wrapper's own duration of 0
 * leaves no progress to share out. The inner action's isDone is what triggers each new round.
 */
#include "actions/RepeatForever.h"

#include <cmath>

namespace fw {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() { safeRelease(_innerAction); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    initWithDuration(0.0f);
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    // The new action is retained before the old one is released, in case the old one holds the
    // last reference to it.
    safeRetain(action);
    safeRelease(_innerAction);
    _innerAction = action;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_innerAction) _innerAction->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        const float innerDuration = _innerAction->getDuration();
        float diff = _innerAction->getElapsed() - innerDuration;
        // An inner duration of 2 with 7 elapsed overruns by 5, which folds to 1. A duration of 0
        // must skip fmod, which would return NaN.
        if (innerDuration > 0.0f && diff > innerDuration) diff = std::fmod(diff, innerDuration);
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        _innerAction->step(diff);
    }
}

}  // namespace fw
