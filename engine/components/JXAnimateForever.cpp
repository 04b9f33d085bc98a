#include "JXAnimateForever.h"

#include "3d/Animate3D.h"
#include "scene/Node.h"

#include <cmath>

JXAnimateForever* JXAnimateForever::create(fw::ActionInterval* action)
{
    auto* forever = new JXAnimateForever();
    if (!forever->initWithAction(action)) {
        delete forever;
        return nullptr;
    }
    forever->autorelease();
    return forever;
}

void JXAnimateForever::step(float dt)
{
    if (!_innerAction) return;
    _innerAction->step(dt);
    if (!_innerAction->isDone()) return;
    const auto* animate = dynamic_cast<const fw::Animate3D*>(_innerAction);
    if (animate && animate->getState() == fw::Animate3DState::FadeOut) {
        m_done = true;
        // Retained by the action manager around this step: stopping here is safe.
        if (_target) _target->stopAction(this);
        return;
    }
    restartInnerAction();
}

// The framework's restart: the overrun carried into the new round, folded into one round when it
// spans more than one (a round of no length carries nothing to fold).
void JXAnimateForever::restartInnerAction()
{
    const float duration = _innerAction->getDuration();
    float diff = _innerAction->getElapsed() - duration;
    if (duration > 0.0f && diff > duration) diff = std::fmod(diff, duration);
    _innerAction->startWithTarget(_target);
    _innerAction->step(0.0f);
    _innerAction->step(diff);
}
