#pragma once
// Lets a game script that keeps the main thread be looked at: a thread that asks the script engine
// for its interrupt callback (JXScriptRuntime) whenever one call into script has run from one of
// its ticks to the next. The callback then looks at the window for its close button and stops the
// script once it has outlived a close's grace period. The thread wakes every kTick for the whole
// run because only the main thread may look at the window, and a script that never returns keeps
// it from looking: no event can tell this thread of the close button.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class JXScriptRuntime;

class JXPCloseWatcher {
public:
    static constexpr std::chrono::milliseconds kTick{100};

    // Starts the thread; the runtime must outlive the watcher.
    explicit JXPCloseWatcher(JXScriptRuntime& runtime);
    // Stops and joins the thread.
    ~JXPCloseWatcher();
    JXPCloseWatcher(const JXPCloseWatcher&) = delete;
    JXPCloseWatcher& operator=(const JXPCloseWatcher&) = delete;

private:
    void watch();

    JXScriptRuntime& m_runtime;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
