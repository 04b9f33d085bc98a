/*
 * Builds an autoreleased action whose only effect is the time it takes.
 */
#include "actions/DelayTime.h"

namespace fw {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

}  // namespace fw
