#include "JXDebugLog.h"

#include <cstdio>

#include "os/DebugOutput.h"

void debugLogArgs(const char* format, va_list args) {
    // A 256-byte buffer with a limit of 255: at most 254 characters reach the output and
    // longer text is cut, always terminated.
    char buffer[256];
    std::vsnprintf(buffer, 255, format, args);
    buffer[255] = '\0';
    fw::outputDebugLine(buffer);
}

void debugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    debugLogArgs(format, args);
    va_end(args);
}
