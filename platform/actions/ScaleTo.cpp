/*
 * Blends each scale axis linearly between the value read from the target at start and the end
 * value set at creation.
 */
#include "actions/ScaleTo.h"

#include "scene/Node.h"

namespace fw {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->_endScaleX = scaleX;
    action->_endScaleY = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _startScaleX = target->getScaleX();
        _startScaleY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (_target) {
        // Going from 1 to 3, t 0.25 gives 1.5. The result depends on the stored start, not on the
        // node's present scale, so other changes made meanwhile are overwritten.
        _target->setScale(_startScaleX + (_endScaleX - _startScaleX) * t,
                          _startScaleY + (_endScaleY - _startScaleY) * t);
    }
}

}  // namespace fw
