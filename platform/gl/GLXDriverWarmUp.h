#pragma once
// The window driver's share of the driver warm-up (GLDriverWarmUp): the X11 and GLX calls, kept
// in a file of their own. An object lives on the warm-up thread.
namespace fw {

class GLXDriverWarmUp {
public:
    // On the main thread: GLFW's initialisation, which connects it to the X display (the window
    // view initialises GLFW again, which then returns at once). The display, or null when GLFW
    // cannot be initialised; nothing is logged either way.
    static void* connectDisplay();
    // On the main thread: ends GLFW when no view was made after connectDisplay.
    static void disconnectDisplay();

    explicit GLXDriverWarmUp(void* display) : display_(display) {}
    // Destroys the context warmCompiler made; before GLFW closes the display.
    ~GLXDriverWarmUp();

    GLXDriverWarmUp(const GLXDriverWarmUp&) = delete;
    GLXDriverWarmUp& operator=(const GLXDriverWarmUp&) = delete;

    // Before the view makes its window on the display: initialises GLX for the display's default
    // screen, which loads the OpenGL vendor library, the driver and its code generator and reads
    // the screen's configurations; GLFW's window then finds all of that done. False when it fails.
    bool warmDisplay();
    // Makes a context of its own on the display, current on a 1 x 1 pixel buffer, and compiles a
    // small fragment shader in it, then releases it: the driver's GLSL compiler builds its
    // built-in functions once for the process and keeps them while a context that compiled
    // exists, so the view's first compile finds them built as long as this context lives. Stops
    // quietly at the first step that fails.
    void warmCompiler();

private:
    void* display_;            // Display*
    void* context_ = nullptr;  // GLXContext
    unsigned long buffer_ = 0; // GLXPbuffer
};

}  // namespace fw
