#pragma once
// Stand-ins for the Windows calls of the application shell. Headless values until the window
// back-end (graphics) fills them from the real window and monitor.
#include <cstdint>
#include <string>

#include "base/Rect.h"

namespace fw {

class GLView;

namespace win {

// Rectangle of the monitor that holds the view's centre; 0, 0, 1920, 1080 without a window.
Rect monitorRectForView(GLView* view);
// Sets the window icon from an .ico file; false (and silent) when there is no window or no file.
bool setWindowIcon(GLView* view, const std::string& iconFile);

// The close message (a close signal, the game's exit, the window's close button seen from a stuck
// frame): the application loop ends after the current frame, and the application is closing from
// the first request on. A further request changes nothing. Without a view it only reads the
// monotonic clock and stores atomics: a close signal's handler calls it, and any thread may.
void requestClose(GLView* view);
// Whether a close was requested since the last clearCloseRequest. Async-signal-safe; any thread.
bool isCloseRequested();
// The application is closing from now on, unless it already was, without a request: the loop
// ended because its frame driver said so (the window's close button). Any thread.
void markClosing();
// When the application began closing (its first close request, or markClosing), in nanoseconds
// of std::chrono::steady_clock (CLOCK_MONOTONIC); 0 while it is not closing. Async-signal-safe;
// any thread.
int64_t closingSinceNs();
// Forgets the close: no request, not closing. The end of a run (and of a test's close).
void clearCloseRequest();

}  // namespace win
}  // namespace fw
