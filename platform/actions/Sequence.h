#pragma once
#include <cstddef>
#include <vector>

#include "actions/ActionInterval.h"

namespace fw {

// Runs actions one after another; duration = the sum. An instant action runs when the sequence
// reaches it.
class Sequence : public ActionInterval {
public:
    // Null when the list is empty or holds a null action.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sequence() = default;

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace fw
