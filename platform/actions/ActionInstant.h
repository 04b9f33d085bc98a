#pragma once
// An action with no duration: its first step applies it and it is done.
#include "actions/FiniteTimeAction.h"

namespace fw {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

    bool _done = false;
};

}  // namespace fw
