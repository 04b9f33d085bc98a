#pragma once
// What the screens need of the 2D field's tilt control: the one process-wide control, made on
// first use, which a screen switches on by giving it its tilt-control model and off by giving it
// an empty one (JXPObjectManipulator::setModel). Until the function that yields the control is
// installed getInstance answers null and the screens leave the tilt control alone. Main thread
// only.
//
// Implemented by the tilt control (JXPObjectAccelerometer, field2d), whose function is installed
// at start-up by the 2D field's services (JXPGameFieldServices::install, through
// JXPObjectAccelerometer::installAccess).
class JXPObjectManipulator;

class JXTiltControlAccess {
public:
    // Yields the tilt control, making it when there is none.
    using TiltControlFunction = JXPObjectManipulator* (*)();

    static void install(TiltControlFunction tiltControl);
    // The tilt control through the installed function; null when none is installed.
    static JXPObjectManipulator* getInstance();
};
