#pragma once
// Watches the main thread for the close, on a thread of its own that wakes every kTick for the
// whole run (only the main thread may look at the window, and work that never ends keeps it from
// looking: no event can tell this thread of the close button).
//
// A game script that keeps the main thread: the thread asks the script engine for its interrupt
// callback (JXScriptRuntime) whenever one call into script has run from one of its ticks to the
// next. The callback then looks at the window for its close button and stops the script once it
// has outlived a close's grace period.
//
// Work that no close can stop: native work that never ends in practice (a physics world asked for
// a billion sub-steps, a level filled out to a hero a world away, a script's call into the engine
// that runs for hours). Once the player is closing (fw::win::closingSinceNs), the main thread must
// move on at least once every kStallLimit: a frame ends (fw::Application::framesRun), a call into
// script begins or ends, a step of the copy of what a call gave back is done (a large saved text:
// JXScriptRuntime::markResultProgress), a loading step or a step of the close is done
// (markProgress). Waits on the system are waited out: the saved-settings file being written
// (fw::UserDefault::isWritingFile), the whole process stopped (SIGSTOP); a log line never waits
// for its reader (fw::outputDebugLine). When the main thread has not moved on for that long, the
// watcher says so in one line, whether the exit save had been made, and ends the process with
// status 1: a close must end the player.
//
// Each tick also writes the log lines that waited for a reader that did not keep up
// (fw::writeWaitingDebugOutput), so that they reach it while the game writes no more.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class JXScriptRuntime;

class JXPCloseWatcher {
public:
    static constexpr std::chrono::milliseconds kTick{100};
    // Well beyond a script's grace period, so that a script is always stopped by the script
    // engine, and beyond any single step of a sound close (a loading step of a large game, the
    // driver's work on the largest texture).
    static constexpr std::chrono::seconds kStallLimit{10};

    // Starts the thread; the runtime must outlive the watcher. exitSaveDone answers, on the
    // watcher's thread, whether the exit save has been made.
    JXPCloseWatcher(JXScriptRuntime& runtime, std::function<bool()> exitSaveDone);
    // Stops and joins the thread.
    ~JXPCloseWatcher();
    JXPCloseWatcher(const JXPCloseWatcher&) = delete;
    JXPCloseWatcher& operator=(const JXPCloseWatcher&) = delete;

    // A step of loading or of the close is done. Any thread.
    static void markProgress();

private:
    void watch();
    // Everything that counts as the main thread moving on, summed: it changes when any part does.
    static std::uint64_t progressMark();
    [[noreturn]] void endStalledClose();

    JXScriptRuntime& m_runtime;
    std::function<bool()> m_exitSaveDone;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
