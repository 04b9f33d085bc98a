#pragma once
// Every mouse event reaches every mouse listener (unless one stops its propagation).
#include <functional>

#include "input/EventListener.h"

namespace fw {

class EventMouse;

class EventListenerMouse : public EventListener {
public:
    using MouseCallback = std::function<void(EventMouse*)>;

    static EventListenerMouse* create();

    bool checkAvailable() const override { return true; }

    MouseCallback onMouseDown;
    MouseCallback onMouseUp;
    MouseCallback onMouseMove;
    MouseCallback onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

}  // namespace fw
