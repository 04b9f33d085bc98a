// Compiled on its own, outside the unity batches: Xlib's headers define macros (None, Bool,
// Status, Success, Always) that other files of the library use as names.
#include "gl/GlfwStart.h"

#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using GetWindowPropertyCall = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                      unsigned long*, unsigned char**);

// Set on the thread that runs glfwInit, for its length.
thread_local bool t_glfwStarting = false;

// The errors of the check's own read, which trap nothing else: the window it names may have gone.
Display* g_checkDisplay = nullptr;
unsigned long g_checkFirstRequest = 0;
XErrorHandler g_handlerBeforeCheck = nullptr;

int onCheckReadError(Display* display, XErrorEvent* error)
{
    if (display == g_checkDisplay && error->serial >= g_checkFirstRequest) return 0;
    return g_handlerBeforeCheck ? g_handlerBeforeCheck(display, error) : 0;
}

GetWindowPropertyCall xlibGetWindowProperty()
{
    static const auto call = reinterpret_cast<GetWindowPropertyCall>(dlsym(RTLD_NEXT, "XGetWindowProperty"));
    return call;
}

bool isRootWindow(Display* display, Window window)
{
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (RootWindow(display, screen) == window) return true;
    }
    return false;
}

// Whether `named` is a window whose own check names itself, as a running window manager's does:
// what GLFW asks of it, read here under a trap of its own so that a window that has gone reads as
// no check rather than leaving GLFW's trap set.
bool isLiveCheckWindow(Display* display, Window named, Atom check)
{
    g_checkDisplay = display;
    g_checkFirstRequest = NextRequest(display);
    g_handlerBeforeCheck = XSetErrorHandler(onCheckReadError);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int status = xlibGetWindowProperty()(display, named, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                               &after, &value);
    XSync(display, False);
    XSetErrorHandler(g_handlerBeforeCheck);
    g_checkDisplay = nullptr;
    const bool live = status == Success && type == XA_WINDOW && format == 32 && items >= 1 && value &&
                      *reinterpret_cast<const unsigned long*>(value) == named;
    if (value) XFree(value);
    return live;
}

}  // namespace

// Every XGetWindowProperty of the process comes here (GLFW's too: the executable's definition
// comes first) and goes on to Xlib's; only the root window's check read while GLFW starts is
// answered otherwise, when it names no live check window (or is no window's id at all): as Xlib
// answers for a property not set.
extern "C" __attribute__((visibility("default"))) int XGetWindowProperty(
    Display* display, Window window, Atom property, long offset, long length, Bool remove, Atom requestedType,
    Atom* type, int* format, unsigned long* items, unsigned long* after, unsigned char** value)
{
    const int status = xlibGetWindowProperty()(display, window, property, offset, length, remove, requestedType, type,
                                               format, items, after, value);
    if (!t_glfwStarting || status != Success || *type != XA_WINDOW || *items == 0 || !*value ||
        !isRootWindow(display, window)) {
        return status;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0 || property != check) return status;
    // Only a check in 32-bit units holds a window: GLFW reads any other as one, past its end.
    if (*format == 32 && isLiveCheckWindow(display, *reinterpret_cast<const unsigned long*>(*value), check)) {
        return status;
    }
    XFree(*value);
    *value = nullptr;
    *type = 0;
    *format = 0;
    *items = 0;
    *after = 0;
    return Success;
}

namespace fw {

bool startGlfw()
{
    t_glfwStarting = true;
    const bool started = glfwInit() == GLFW_TRUE;
    t_glfwStarting = false;
    return started;
}

}  // namespace fw
