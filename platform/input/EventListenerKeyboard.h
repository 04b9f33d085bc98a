/*
 * Holds the press and release callbacks of a keyboard listener; either one alone satisfies
 * checkAvailable(), so code that calls the other must allow for it being empty.
 */
#pragma once
// Key presses and releases (auto-repeat is not delivered).
#include <functional>

#include "input/EventKeyboard.h"
#include "input/EventListener.h"

namespace fw {

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace fw
