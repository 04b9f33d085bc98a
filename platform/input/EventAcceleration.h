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
    // The one record every listener of this event receives: a change a listener makes is seen by
    // the listeners after it.
    Acceleration* getAccelerationPointer() { return &_acceleration; }

private:
    Acceleration _acceleration;
};

// Queues one reading (units of g, timestamp in seconds), as a sensor would report it; any thread
// may call it. Queued readings reach the listeners between frames, on the main thread, like the
// window's input: Application::run dispatches them right after the frame driver's event poll.
void injectAcceleration(double x, double y, double z, double timestamp);

// Dispatches the queued readings, oldest first, each as its own event through the Director's
// event dispatcher. A reading injected by a listener meanwhile waits for the next call. Main
// thread only; without a Director the queue is dropped.
void dispatchQueuedAccelerations();

}  // namespace fw
