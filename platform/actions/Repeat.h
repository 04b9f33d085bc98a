#pragma once
#include "actions/ActionInterval.h"

namespace fw {

// Runs the inner action a number of times in a row; duration = times x inner duration.
class Repeat : public ActionInterval {
public:
    // Null when action is null or times is 0.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override { return _total >= _times; }
    FiniteTimeAction* getInnerAction() const { return _innerAction; }

private:
    Repeat() = default;

    FiniteTimeAction* _innerAction = nullptr;  // retained
    unsigned int _times = 1;
    unsigned int _total = 0;
};

}  // namespace fw
