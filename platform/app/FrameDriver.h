#pragma once
// What the application loop needs from the platform around it: a clock, a way to wait, the
// event pump, the buffer swap and the window's close flag. The window driver (graphics) talks to
// a real window; HeadlessDriver runs a fixed number of frames on a virtual clock.
#include <cstdint>

namespace fw {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    // Monotonic time of the driver's clock, in nanoseconds.
    virtual int64_t nowNs() = 0;
    // Waits for about ns nanoseconds (a virtual clock just moves on).
    virtual void sleepNs(int64_t ns) = 0;
    // Called once per frame, before the Director's main loop.
    virtual void pollEvents() = 0;
    // Called while a frame is stuck in work that may not end by itself (a game script): takes a
    // close from the window system (its close button) and keeps every other event for the next
    // pollEvents. Nothing without a window.
    virtual void pollCloseOnly() {}
    // Called by the Director after the frame was drawn.
    virtual void swapBuffers() = 0;
    // The loop ends when this turns true (window closed, frame budget used up).
    virtual bool shouldClose() = 0;
    // Asks the loop to end after the current frame.
    virtual void requestClose() = 0;
};

}  // namespace fw
