#include "os/WindowsStandIns.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "gl/GLView.h"

namespace fw {
namespace win {
namespace {

std::atomic<bool> g_closeRequested{false};
// 0 while not closing. Written with a compare-exchange, so the first close keeps its time.
std::atomic<int64_t> g_closingSinceNs{0};
// A close signal's handler reaches both.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

// clock_gettime is async-signal-safe; CLOCK_MONOTONIC is std::chrono::steady_clock's clock.
int64_t monotonicNowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Never 0, which means "not closing".
    return std::max<int64_t>(1, static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

}  // namespace

Rect monitorRectForView(GLView* view) {
    if (!view) return Rect(0.0f, 0.0f, 1920.0f, 1080.0f);
    const Size monitor = view->getMonitorSize();
    return Rect(0.0f, 0.0f, monitor.width, monitor.height);
}

bool setWindowIcon(GLView* view, const std::string& iconFile) { return view && view->setIcon(iconFile); }

void requestClose(GLView* view) {
    markClosing();
    g_closeRequested = true;
    if (view) view->requestClose();
}

bool isCloseRequested() { return g_closeRequested; }

void markClosing() {
    int64_t notClosing = 0;
    g_closingSinceNs.compare_exchange_strong(notClosing, monotonicNowNs());
}

int64_t closingSinceNs() { return g_closingSinceNs; }

void clearCloseRequest() {
    g_closeRequested = false;
    g_closingSinceNs = 0;
}

}  // namespace win
}  // namespace fw
