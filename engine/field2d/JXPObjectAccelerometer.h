#pragma once
// The tilt control: one process-wide manipulator that takes the device's accelerometer readings
// and, as the tilt-control model of the current screen says, feeds a move vector to the
// characters of the current input controller, sets their target points directly (absolute style)
// or makes them lean. A screen switches it on by giving it its tilt-control model and off by giving
// it an empty one; readings that arrive without a model do nothing.
//
// Readings come through its own acceleration listener, registered at fixed priority 1 with the
// event dispatcher of the Director that exists at the first getInstance; the listener base class
// is never registered. A move type may zero one axis in the event's record itself, so listeners
// after it see the zeroed axis. Main thread only.
#include "JXPObjectManipulator.h"
#include "input/EventListenerAcceleration.h"

namespace fw {
class Event;
struct Acceleration;
}  // namespace fw

class JXPObjectAccelerometer : public JXPObjectManipulator, public fw::EventListenerAcceleration {
public:
    // Made on the first call with an empty model and its listener registered; never in a scene and
    // never autoreleased.
    static JXPObjectAccelerometer* getInstance();
    // Deletes the singleton when there is one (at application shutdown).
    static void destroyShared();
    // Makes getInstance the tilt-control function of JXTiltControlAccess.
    static void installAccess();

    // Removes the listener from the event dispatcher and clears the singleton.
    ~JXPObjectAccelerometer() override;

    // The tilt-control model's "Sensitivity"; 0 without a model.
    float getSensitivity() const override;
    // One reading, x and y in units of g.
    void onAcceleration(fw::Acceleration* acceleration, fw::Event* event);

    fw::EventListenerAcceleration* getAccelerationListener() const { return accelerationListener; }

private:
    JXPObjectAccelerometer() = default;

    void moveCharacters(fw::Acceleration& acceleration);
    void leanCharacters(double x);

    fw::EventListenerAcceleration* accelerationListener = nullptr;  // retained
};
