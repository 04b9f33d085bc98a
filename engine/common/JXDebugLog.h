#pragma once
// The one diagnostic channel of the player: printf-style, one line per call on the debugger
// output (standard error here). No level, no file, no time stamp.
#include <cstdarg>

void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for callers that hold a ready argument list.
void debugLogArgs(const char* format, va_list args);
