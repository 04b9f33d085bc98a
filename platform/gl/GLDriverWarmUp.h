#pragma once
// Prepares the offscreen driver on a thread of its own at process start, while the start-up steps
// that come before the view run on the main thread. It initialises Mesa's surfaceless EGL display
// (which loads the driver and its code generator), makes the OpenGL context the view will use,
// and then, one program at a time, compiles a program a loading screen draws with and draws once
// with it in the states the renderer uses, into a small surface of its own: the software
// rasteriser generates its code for those states on the first draw. It stops after the step
// under way once the view waits for it. It then puts every state it touched back to a fresh
// context's and releases the context, which the view makes current on the main thread in place
// of making its own. Nothing is logged and nothing reaches the frames the view shows. A warm-up
// that fails at any point leaves the view to make its context (and to fail and report) as it
// would without it.
#include "gl/GLContextAttrs.h"

namespace fw {

class GLDriverWarmUp {
public:
    // Starts the warm-up when the offscreen driver is the one the view will use and no other
    // warm-up runs.
    GLDriverWarmUp();
    // Waits for the warm-up; destroys a warmed context that no view took.
    ~GLDriverWarmUp();

    GLDriverWarmUp(const GLDriverWarmUp&) = delete;
    GLDriverWarmUp& operator=(const GLDriverWarmUp&) = delete;

    // Has a running warm-up stop after its step under way and waits for it; returns at once when
    // there is none. The offscreen view calls it before it opens the display, so that only one
    // thread initialises it.
    static void waitForDriver();
    // True while a warm-up thread is at work (no one waiting for it).
    static bool running();
    // After waitForDriver, on the thread that will draw: the warmed context of that display, made
    // current with its GL entry points loaded and its programs in the program cache, when it was
    // made for the same context attributes; EGL_NO_CONTEXT (null) otherwise, and always after the
    // first call.
    static void* adoptContext(void* display, const GLContextAttrs& attrs);

private:
    bool started_ = false;
};

}  // namespace fw
