#include "JXPCloseWatcher.h"

#include "JXScriptRuntime.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The wake-up channel: a counter that a write raises and a read empties. Never closed, so that a
// signal handler never writes to a descriptor that has been closed or reused.
std::atomic<int> g_wakeUpFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void JXPCloseWatcher::prepareWakeUp()
{
    if (g_wakeUpFd.load() < 0) {
        g_wakeUpFd.store(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    }
}

void JXPCloseWatcher::wakeFromSignal() noexcept
{
    const int fd = g_wakeUpFd.load();
    if (fd < 0) {
        return;
    }
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    // A full counter (never reached) or an interrupted write loses nothing: the watcher's tick
    // requests the interrupt anyway.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
    errno = savedErrno;
}

JXPCloseWatcher::JXPCloseWatcher(JXScriptRuntime& runtime) : m_runtime(runtime)
{
    prepareWakeUp();
    m_thread = std::thread([this] { watch(); });
}

JXPCloseWatcher::~JXPCloseWatcher()
{
    m_stopping.store(true);
    wakeFromSignal();
    m_thread.join();
}

void JXPCloseWatcher::watch()
{
    const int fd = g_wakeUpFd.load();
    while (!m_stopping.load()) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, fd >= 0 ? 1 : 0, kTickMs) > 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
        }
        if (!m_stopping.load()) {
            m_runtime.requestInterrupt();
        }
    }
}
