#pragma once
#include "actions/ActionInterval.h"

namespace fw {

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override { (void)t; }

private:
    DelayTime() = default;
};

}  // namespace fw
