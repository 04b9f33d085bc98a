/*
 * Wraps the given callback in an autoreleased accelerometer listener; an empty callback makes
 * checkAvailable() false, so registration is refused.
 */
#include "input/EventListenerAcceleration.h"

namespace fw {

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback) {
    auto* listener = new EventListenerAcceleration();
    listener->onAccelerationEvent = callback;
    listener->autorelease();
    return listener;
}

}  // namespace fw
