#pragma once
// The window driver's share of the driver warm-up (GLDriverWarmUp): the X11 and GLX calls, kept
// in a file of their own.
namespace fw {

class GLXDriverWarmUp {
public:
    // On the main thread: GLFW's initialisation, which connects it to the X display (the window
    // view initialises GLFW again, which then returns at once). The display, or null when GLFW
    // cannot be initialised; nothing is logged either way.
    static void* connectDisplay();
    // On any thread, before the view makes its window on that display: initialises GLX for the
    // display's default screen, which loads the OpenGL vendor library, the driver and its code
    // generator and reads the screen's configurations; GLFW's window then finds all of that done.
    // Does nothing more when it fails.
    static void warmDisplay(void* display);
    // On the main thread: ends GLFW when no view was made after connectDisplay.
    static void disconnectDisplay();
};

}  // namespace fw
