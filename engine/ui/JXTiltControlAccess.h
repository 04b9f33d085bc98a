#pragma once
// What the screens need of the 2D field's tilt control: the one process-wide control, made on
// first use, which a screen switches on by giving it its tilt-control model and off by giving it
// an empty one (JXPObjectManipulator::setModel).
//
// The program installs, at start-up, the function that yields the control; until then getInstance
// answers null and the screens leave the tilt control alone. Main thread only.
class JXPObjectManipulator;

class JXTiltControlAccess {
public:
    // Yields the tilt control, making it when there is none.
    using TiltControlFunction = JXPObjectManipulator* (*)();

    static void install(TiltControlFunction tiltControl);
    // The tilt control through the installed function; null when none is installed.
    static JXPObjectManipulator* getInstance();
};
