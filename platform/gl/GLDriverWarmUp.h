#pragma once
// Loads the offscreen driver's OpenGL implementation on a thread of its own at process start.
// Initialising Mesa's surfaceless EGL display loads the driver and its code generator (about
// 20 ms of dynamic loading and set-up), work that otherwise waits until the view is made; on the
// side thread it overlaps the start-up steps that come before the view. The view then finds the
// display initialised. Nothing is logged and nothing is shown: a warm-up that fails leaves the
// view to fail (and report) as it would without it.
namespace fw {

class GLDriverWarmUp {
public:
    // Starts the warm-up when the offscreen driver is the one the view will use and no other
    // warm-up runs.
    GLDriverWarmUp();
    // Waits for the warm-up.
    ~GLDriverWarmUp();

    GLDriverWarmUp(const GLDriverWarmUp&) = delete;
    GLDriverWarmUp& operator=(const GLDriverWarmUp&) = delete;

    // Waits for a running warm-up; returns at once when there is none. The offscreen view calls
    // it before it opens the display, so that only one thread initialises it.
    static void waitForDriver();

private:
    bool started_ = false;
};

}  // namespace fw
