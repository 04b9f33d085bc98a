// Compiled on its own, outside the unity batches: Xlib's headers define macros (None, Bool,
// Status, Success, Always) that other files of the library use as names.
#include "gl/DisplayLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "os/DebugOutput.h"
#include "os/WindowsStandIns.h"

namespace fw {

namespace {

bool (*g_finalStep)() = nullptr;
std::thread::id g_mainThread;
std::atomic<bool> g_lossReported{false};
// Whether the application was already closing when the loss was first met: a close that had been
// asked for (a logout sends SIGTERM or SIGHUP before its X server ends).
std::atomic<bool> g_closingBeforeLoss{false};
// Set once the first thread to meet the loss has logged it and noted g_closingBeforeLoss.
std::atomic<bool> g_lossNoted{false};
// Set when the main thread has met the loss: it ends the process after its final step.
std::atomic<bool> g_mainThreadEnding{false};
// How long a side thread that met the loss first waits for the main thread to meet it too.
constexpr std::chrono::seconds kMainThreadWait{3};

[[noreturn]] void endAfterDisplayLoss(int status) {
    std::fflush(nullptr);
    flushDebugOutputAtExit();
    std::_Exit(status);
}

// On the main thread, once a thread (this one or another) has met the loss.
[[noreturn]] void endOnMainThread() {
    // A final step that meets the loss again (an X call within it) ends the process there.
    if (g_mainThreadEnding.exchange(true)) endAfterDisplayLoss(1);
    // Another thread that met the loss first may still be noting whether a close came before it.
    while (!g_lossNoted.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool closeCompleted = g_finalStep ? g_finalStep() : true;
    endAfterDisplayLoss(g_closingBeforeLoss.load() && closeCompleted ? 0 : 1);
}

// Xlib ends the process when this returns: it never does.
int onDisplayLost(Display* display) {
    if (!g_lossReported.exchange(true)) {
        g_closingBeforeLoss.store(win::closingSinceNs() != 0);
        char line[256];
        std::snprintf(line, sizeof line, "The connection to the X server %s was lost: the player ends",
                      DisplayString(display));
        outputDebugLine(line);
        win::requestClose(nullptr);
        g_lossNoted.store(true);
    }
    if (std::this_thread::get_id() == g_mainThread) endOnMainThread();
    // The main thread meets the loss at its next X call, or, when it waits for this thread, at the
    // next slice of its wait (endIfDisplayLost).
    const auto deadline = std::chrono::steady_clock::now() + kMainThreadWait;
    while (!g_mainThreadEnding.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The main thread, once at its final step, ends the process; this thread stays out of its way.
    while (g_mainThreadEnding.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    endAfterDisplayLoss(1);
}

}  // namespace

void installDisplayLossHandler(bool (*finalStep)()) {
    g_finalStep = finalStep;
    g_mainThread = std::this_thread::get_id();
    XSetIOErrorHandler(onDisplayLost);
}

void endIfDisplayLost() {
    if (g_lossNoted.load() && std::this_thread::get_id() == g_mainThread) endOnMainThread();
}

}  // namespace fw
