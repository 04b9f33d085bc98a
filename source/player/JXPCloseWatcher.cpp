#include "JXPCloseWatcher.h"

#include "JXScriptRuntime.h"

#include <cstdint>

JXPCloseWatcher::JXPCloseWatcher(JXScriptRuntime& runtime) : m_runtime(runtime)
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

void JXPCloseWatcher::watch()
{
    std::uint64_t lastMark = JXScriptRuntime::getCallMark();
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kTick, [this] { return m_stopping; })) {
        const std::uint64_t mark = JXScriptRuntime::getCallMark();
        if (JXScriptRuntime::isCallRunning(mark) && mark == lastMark) {
            m_runtime.requestInterrupt();
        }
        lastMark = mark;
    }
}
