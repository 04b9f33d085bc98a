#pragma once
// Stand-ins for the Windows calls of the application shell. Headless values until the window
// back-end (graphics) fills them from the real window and monitor.
#include <string>

#include "base/Rect.h"

namespace fw {

class GLView;

namespace win {

// Rectangle of the monitor that holds the view's centre; 0, 0, 1920, 1080 without a window.
Rect monitorRectForView(GLView* view);
// Sets the window icon from an .ico file; false (and silent) when there is no window or no file.
bool setWindowIcon(GLView* view, const std::string& iconFile);
// The close message: the application loop ends after the current frame.
void requestClose(GLView* view);
bool isCloseRequested();
void clearCloseRequest();

}  // namespace win
}  // namespace fw
