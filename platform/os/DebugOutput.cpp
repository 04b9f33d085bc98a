#include "os/DebugOutput.h"

#include <cstdio>
#include <mutex>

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

}  // namespace

void outputDebugLine(const char* text) {
    std::lock_guard<std::mutex> lock(outputMutex());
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
