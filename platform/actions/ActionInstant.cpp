/*
 * Applies the whole effect in one step through update(1); starting again clears the done mark.
 */
#include "actions/ActionInstant.h"

namespace fw {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    update(1.0f);
    _done = true;
}

}  // namespace fw
