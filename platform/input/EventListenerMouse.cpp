/*
 * Creates autoreleased mouse listeners with empty callbacks, which checkAvailable() accepts as
 * they are.
 */
#include "input/EventListenerMouse.h"

namespace fw {

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = new EventListenerMouse();
    listener->autorelease();
    return listener;
}

}  // namespace fw
