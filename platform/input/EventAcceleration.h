#pragma once
// An accelerometer reading. The desktop has no accelerometer: readings only come from
// injectAcceleration (tests, or a future sensor back-end).
#include "input/Acceleration.h"
#include "input/Event.h"

namespace fw {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), _acceleration(acceleration) {}

    const Acceleration& getAcceleration() const { return _acceleration; }
    Acceleration* getAccelerationPointer() { return &_acceleration; }

private:
    Acceleration _acceleration;
};

// Dispatches one reading (units of g, timestamp in seconds) through the Director's event
// dispatcher, on the main thread, as a sensor would.
void injectAcceleration(double x, double y, double z, double timestamp);

}  // namespace fw
