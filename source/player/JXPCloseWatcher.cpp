#include "JXPCloseWatcher.h"

#include "JXScriptRuntime.h"
#include "app/Application.h"
#include "os/DebugOutput.h"
#include "os/WindowsStandIns.h"
#include "store/UserDefault.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t> g_stepsDone{0};

static_assert(JXPCloseWatcher::kStallLimit > JXScriptRuntime::kCloseGrace + 10 * JXPCloseWatcher::kTick);

// A tick this much later than due means that the whole process (or the machine) was stopped: a
// SIGSTOP, a suspended terminal job, a frozen container, a debugger. The main thread did not run
// meanwhile either, so the count starts afresh.
constexpr std::chrono::seconds kLateTick{1};

// A wait the main thread has no part in: a saved-settings file being written.
bool mainThreadWaitsOnTheSystem() { return fw::UserDefault::isWritingFile(); }

}  // namespace

JXPCloseWatcher::JXPCloseWatcher(JXScriptRuntime& runtime, std::function<bool()> exitSaveDone)
    : m_runtime(runtime), m_exitSaveDone(std::move(exitSaveDone))
{
    m_thread = std::thread([this] { watch(); });
}

JXPCloseWatcher::~JXPCloseWatcher()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void JXPCloseWatcher::markProgress() { g_stepsDone.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t JXPCloseWatcher::progressMark()
{
    return g_stepsDone.load(std::memory_order_relaxed) + fw::Application::framesRun() +
           JXScriptRuntime::getCallMark() + JXScriptRuntime::getResultMark();
}

void JXPCloseWatcher::watch()
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t lastCallMark = JXScriptRuntime::getCallMark();
    std::uint64_t lastProgress = progressMark();
    Clock::time_point movedOnAt = Clock::now();
    Clock::time_point lastTickAt = movedOnAt;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kTick, [this] { return m_stopping; })) {
        const std::uint64_t callMark = JXScriptRuntime::getCallMark();
        if (JXScriptRuntime::isCallRunning(callMark) && callMark == lastCallMark) {
            m_runtime.requestInterrupt();
        }
        lastCallMark = callMark;
        // Log lines that the reader did not take when they were written go out once it does, even
        // while the game writes no more.
        fw::writeWaitingDebugOutput();

        // The stall is counted from the close at the earliest; steady_clock is CLOCK_MONOTONIC.
        const std::int64_t closingSinceNs = fw::win::closingSinceNs();
        const std::uint64_t progress = progressMark();
        const Clock::time_point now = Clock::now();
        const bool wokeLate = now - lastTickAt > kTick + kLateTick;
        lastTickAt = now;
        if (progress != lastProgress || closingSinceNs == 0 || wokeLate || mainThreadWaitsOnTheSystem()) {
            lastProgress = progress;
            movedOnAt = now;
        } else if (now - std::max(movedOnAt, Clock::time_point(std::chrono::nanoseconds(closingSinceNs))) >=
                       kStallLimit &&
                   progressMark() == lastProgress && !mainThreadWaitsOnTheSystem()) {
            endStalledClose();
        }
    }
}

void JXPCloseWatcher::endStalledClose()
{
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(kStallLimit).count();
    char line[256];
    std::snprintf(line, sizeof line,
                  "JXPCloseWatcher - the player is closing, but the game has not moved on for %lld s: the player ends "
                  "now, %s",
                  seconds, m_exitSaveDone() ? "after its exit save" : "without its exit save");
    fw::flushDebugOutputAtExit(line);
    std::_Exit(1);
}
