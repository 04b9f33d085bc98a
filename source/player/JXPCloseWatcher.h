#pragma once
// Brings close requests to a game script that does not return. The script engine stops a running
// script at its next interrupt check once an interrupt was requested and the player is closing
// (JXScriptRuntime). A close signal's handler may not request the interrupt itself (the engine
// takes a lock there), so it only wakes this watcher, whose thread requests it at once. The
// thread also requests one every kTickMs, so that a script that keeps its frame from ending gets
// the window polled for its close button (fw::Application::isClosing).
#include <atomic>
#include <thread>

class JXScriptRuntime;

class JXPCloseWatcher {
public:
    static constexpr int kTickMs = 100;

    // Makes the channel that wakes the watcher, once per process: before the close signals get
    // their handler, so that a signal that comes before any watcher runs wakes the first one.
    static void prepareWakeUp();
    // Wakes the watcher (the one running, else the next one). Async-signal-safe; errno is kept.
    static void wakeFromSignal() noexcept;

    // Starts the thread; the runtime must outlive the watcher.
    explicit JXPCloseWatcher(JXScriptRuntime& runtime);
    // Stops and joins the thread.
    ~JXPCloseWatcher();
    JXPCloseWatcher(const JXPCloseWatcher&) = delete;
    JXPCloseWatcher& operator=(const JXPCloseWatcher&) = delete;

private:
    void watch();

    JXScriptRuntime& m_runtime;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
