#pragma once
// GLFW's start (glfwInit) on a display that a window manager left behind it. A window manager
// names its own check window in the root window's _NET_SUPPORTING_WM_CHECK; one that was killed
// (kill -9, a crash) cannot remove the property, which then names a window that has gone (or, set
// by hand or half set up, a window without the property of its own, or no window at all: a value
// in 16-bit units, which GLFW reads past). GLFW's start reads that window under its X error trap
// and, when the read fails, leaves the trap set: the next trap it sets, as the first window is
// made, stops the process on an assertion. While GLFW starts, a check that names no live check
// window reads as no check at all, which is what the display has: no window manager. The root
// window itself is never changed.

namespace fw {

// glfwInit, with the check above; true when GLFW is initialised. On the main thread.
bool startGlfw();

}  // namespace fw
