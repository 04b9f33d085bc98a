#pragma once
// An action spread over its duration. The first step after startWithTarget ignores its dt
// (elapsed stays 0); later steps add dt. Each step calls update(min(1, elapsed / duration)); the
// action is done once elapsed >= duration.
#include "actions/FiniteTimeAction.h"

namespace fw {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override { return _elapsed >= _duration; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return _elapsed; }

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

}  // namespace fw
