#pragma once
#include <functional>

#include "actions/ActionInstant.h"

namespace fw {

// Calls a function once when it runs (or when a sequence reaches it).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    void update(float t) override;

private:
    CallFunc() = default;

    std::function<void()> _function;
};

}  // namespace fw
