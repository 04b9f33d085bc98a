#include "os/DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/ScopedCount.h"

namespace fw {
namespace {

std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& outputSink() {
    static DebugOutputSink sink;
    return sink;
}

// Lines being written now, on any thread.
std::atomic<int> g_linesBeingWritten{0};

}  // namespace

bool isWritingDebugLine() { return g_linesBeingWritten.load() > 0; }

void outputDebugLine(const char* text) {
    std::lock_guard<std::mutex> lock(outputMutex());
    const ScopedCount writing(g_linesBeingWritten);
    if (outputSink()) {
        outputSink()(text);
        return;
    }
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

void setDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard<std::mutex> lock(outputMutex());
    outputSink() = std::move(sink);
}

}  // namespace fw
