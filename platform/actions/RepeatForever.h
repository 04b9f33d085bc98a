#pragma once
// Repeats an interval action without end. Its duration is 0 and it is never done. When the inner
// action finishes, the time it overran is carried into the next round (folded into one round when
// it spans more than one): inner startWithTarget, step(0), step(overrun).
#include "actions/ActionInterval.h"

namespace fw {

class RepeatForever : public ActionInterval {
public:
    // Null when action is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

protected:
    RepeatForever() = default;

    ActionInterval* _innerAction = nullptr;  // retained
};

}  // namespace fw
