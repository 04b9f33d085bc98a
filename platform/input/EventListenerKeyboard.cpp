/*
 * Creates autoreleased keyboard listeners; a key callback must be set before registration, or
 * checkAvailable() fails.
 */
#include "input/EventListenerKeyboard.h"

namespace fw {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace fw
