/*
 * Start sets both target pointers; stop clears only _target, so getOriginalTarget still answers
 * afterwards.
 */
#include "actions/Action.h"

namespace fw {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

}  // namespace fw
