#pragma once
// Accelerometer readings. A default-constructed listener has no callback and cannot be registered:
// classes that inherit it only as a base (and take readings through a separate listener) use that.
#include <functional>

#include "input/Acceleration.h"
#include "input/EventListener.h"

namespace fw {

class Event;

class EventListenerAcceleration : public EventListener {
public:
    using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const AccelerationCallback& callback);

    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }

    AccelerationCallback onAccelerationEvent;

protected:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
};

}  // namespace fw
