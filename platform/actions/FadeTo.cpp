/*
 * Changes opacity linearly from the value read at start, so a rerun begins from whatever the
 * target has then.
 */
#include "actions/FadeTo.h"

#include <cmath>

#include "scene/Node.h"

namespace fw {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // From 200 to 100, t = 0.25 gives 175. Rounding rather than truncating makes 255 to 0 at t =
    // 0.5 give 128, not 127.
    const float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    // Goes through FadeTo's two-argument version, which also sets the final opacity.
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

}  // namespace fw
