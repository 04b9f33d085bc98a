/*
 * Creates autoreleased listeners for whole touch sets; at least one callback must be set before
 * registration.
 */
#include "input/EventListenerTouchAllAtOnce.h"

namespace fw {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

}  // namespace fw
