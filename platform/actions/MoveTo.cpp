/*
 * Moves the target in a straight line from where it stands at start to a fixed point.
 */
#include "actions/MoveTo.h"

#include "scene/Node.h"

namespace fw {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->_endPosition = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    // Sets an absolute position, overwriting moves made elsewhere meanwhile: (0, 0) to (10, 4) at
    // t = 0.5 gives (5, 2).
    if (_target) _target->setPosition(_startPosition + (_endPosition - _startPosition) * t);
}

}  // namespace fw
