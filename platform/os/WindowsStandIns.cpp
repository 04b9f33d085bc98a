#include "os/WindowsStandIns.h"

#include <atomic>

#include "gl/GLView.h"

namespace fw {
namespace win {
namespace {

std::atomic<bool> g_closeRequested{false};

}  // namespace

Rect monitorRectForView(GLView* view) {
    if (!view) return Rect(0.0f, 0.0f, 1920.0f, 1080.0f);
    const Size monitor = view->getMonitorSize();
    return Rect(0.0f, 0.0f, monitor.width, monitor.height);
}

bool setWindowIcon(GLView* view, const std::string& iconFile) { return view && view->setIcon(iconFile); }

void requestClose(GLView* view) {
    g_closeRequested = true;
    if (view) view->requestClose();
}

bool isCloseRequested() { return g_closeRequested; }

void clearCloseRequest() { g_closeRequested = false; }

}  // namespace win
}  // namespace fw
