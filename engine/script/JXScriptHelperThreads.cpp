#include "JXScriptHelperThreads.h"

#include "JXDebugLog.h"

#include <js/TypeDecls.h>
// Needs the export macro of the engine's other headers.
#include <js/HelperThreadAPI.h>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::mutex s_mutex;
std::condition_variable s_wake;
std::vector<std::thread> s_threads;
std::size_t s_maxThreads = 1;
std::size_t s_pending = 0;  // hand-overs not yet taken by a thread
std::size_t s_idle = 0;     // threads waiting for a hand-over
bool s_stopping = false;

void runHandOvers()
{
    std::unique_lock<std::mutex> lock(s_mutex);
    for (;;) {
        ++s_idle;
        s_wake.wait(lock, [] { return s_stopping || s_pending > 0; });
        --s_idle;
        if (s_stopping) {
            return;
        }
        --s_pending;
        // The engine calls back into handOver from here when more work is waiting: never hold
        // the pool's lock across the engine's call.
        lock.unlock();
        JS::RunHelperThreadTask();
        lock.lock();
    }
}

// Called by the engine, on any thread and with the engine's own lock held.
void handOver(JS::DispatchReason)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_stopping) {
        return;
    }
    ++s_pending;
    if (s_idle < s_pending && s_threads.size() < s_maxThreads) {
        try {
            s_threads.emplace_back(runHandOvers);
        } catch (const std::system_error& error) {
            // The threads already started take the work in turn.
            debugLog("[JXScriptRuntime] cannot start a script helper thread: %s", error.what());
        }
    }
    s_wake.notify_one();
}

// The stack a std::thread gets, which the engine needs to know to bound its recursion there.
std::size_t threadStackBytes()
{
    pthread_attr_t attributes;
    std::size_t bytes = 0;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &bytes);
        pthread_attr_destroy(&attributes);
    }
    return bytes;
}

}  // namespace

void JXScriptHelperThreads::install()
{
    // The engine's own pool has one thread per processor as well.
    s_maxThreads = std::max(1u, std::thread::hardware_concurrency());
    JS::SetHelperThreadTaskCallback(handOver, s_maxThreads, threadStackBytes());
}

void JXScriptHelperThreads::stop()
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_stopping = true;
    }
    s_wake.notify_all();
    for (std::thread& thread : s_threads) {
        thread.join();
    }
    s_threads.clear();
}

int JXScriptHelperThreads::startedThreadCount()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return static_cast<int>(s_threads.size());
}
