#include "os/WindowsStandIns.h"

#include <atomic>

namespace fw {
namespace win {
namespace {

std::atomic<bool> g_closeRequested{false};

}  // namespace

Rect monitorRectForView(GLView* /*view*/) { return Rect(0.0f, 0.0f, 1920.0f, 1080.0f); }

bool setWindowIcon(GLView* /*view*/, const std::string& /*iconFile*/) { return false; }

void requestClose(GLView* /*view*/) { g_closeRequested = true; }

bool isCloseRequested() { return g_closeRequested; }

void clearCloseRequest() { g_closeRequested = false; }

}  // namespace win
}  // namespace fw
