#pragma once
// Prepares the OpenGL driver on a thread of its own at process start, while the start-up steps
// that come before the view run on the main thread.
//
// Offscreen, it initialises Mesa's surfaceless EGL display (which loads the driver and its code
// generator), makes the OpenGL context the view will use, and then, one program at a time,
// compiles a program a loading screen draws with and draws once with it in the states the
// renderer uses, into a small surface of its own: the software rasteriser generates its code for
// those states on the first draw. It stops after the step under way once the view waits for it.
// It then puts every state it touched back to a fresh context's and releases the context, which
// the view makes current on the main thread in place of making its own.
//
// In a window, it initialises GLFW on the main thread first, before any other thread exists, and
// then initialises GLX on GLFW's display on its thread (GLXDriverWarmUp): the window view waits
// for that before it makes its window, which then finds the driver loaded and the screen's
// configurations read. While the view makes its window, the warm-up has the driver set up its
// GLSL compiler in a context of its own, which it keeps until the view has shown its first frame.
//
// Nothing is logged and nothing reaches the frames the view shows. A warm-up that fails at any
// point leaves the view to make its context (and to fail and report) as it would without it.
#include "gl/GLContextAttrs.h"

namespace fw {

class GLDriverWarmUp {
public:
    // Starts the warm-up of the driver the view will use (offscreen or window) when no other
    // warm-up runs.
    GLDriverWarmUp();
    // Waits for the warm-up; destroys a warmed context that no view took, and ends GLFW when it
    // initialised GLFW and no view has been made since.
    ~GLDriverWarmUp();

    GLDriverWarmUp(const GLDriverWarmUp&) = delete;
    GLDriverWarmUp& operator=(const GLDriverWarmUp&) = delete;

    // Has a running warm-up stop after its step under way and waits for it; returns at once when
    // there is none. The offscreen view calls it before it opens its display, so that only one
    // thread initialises it; the window view before GLFW closes the display.
    static void waitForDriver();
    // The window view, before it makes its window: waits until a window warm-up has initialised
    // GLX on the display (at once when there is none); the view then owns GLFW.
    static void waitForDisplay();
    // The window view, once its first frame is shown: a window warm-up may let its compiler
    // context go (on its own thread). Returns at once.
    static void windowFrameShown();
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
