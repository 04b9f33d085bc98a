#pragma once
// The debugger output channel of this platform: standard error. One call writes one line; the
// lines of the loader thread and of the main thread never interleave.
//
// Writing never waits for the reader, as a debugger channel never holds up its program: a pipe
// that a launcher made and never reads, a paused terminal. What standard error cannot take at
// once waits in memory, in order, and goes out as soon as it can (with the next line, at
// writeWaitingDebugOutput, at exit). Beyond kWaitingLimit bytes waiting, lines are dropped until
// half of them have gone out; then one line says how many were dropped, in their place. A line
// that finds nothing waiting is kept, however long. A reader that reads sees every other line, in
// order.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace fw {

// The most bytes of lines that wait for a reader that does not keep up.
constexpr std::size_t kWaitingLimit = std::size_t{1} << 20;
// At exit, how long the waiting lines are written for after the reader last took some.
constexpr std::chrono::milliseconds kExitPatience{1000};

// Writes text followed by a newline as one line.
void outputDebugLine(const char* text);
// Writes what waits as far as standard error takes it now. Never waits, not even for the lock of
// a line being written on another thread. Any thread.
void writeWaitingDebugOutput();
// Writes the line and what waits before it, for as long as the reader keeps taking some (giving
// up kExitPatience after it last did), for a process that ends next. The line is never dropped,
// and the count of the lines dropped since the last such note comes before it. When another
// thread holds the output, only the line, if standard error takes it at once. Any thread.
// Registered to run at exit by the first line.
void flushDebugOutputAtExit(const char* lastLine = nullptr);

// Makes a crash write the lines that wait for the reader before the process ends: the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) write them, with the signal's own note, from
// a handler that takes no lock and allocates nothing, then hand over to the action the signal had
// before (the default: the same exit status and core dump as without it; a sanitizer's report).
// std::terminate (an uncaught exception) logs the exception's text first, without waiting for the
// reader, and then aborts. Lines the crashing thread was changing when it crashed cannot be read;
// one line then says that lines may be lost. The first step of a program's main, on its main
// thread, which also gets an alternate stack for the handler (a stack overflow).
void installCrashDebugOutput();

// Text for standard output (no newline added), written only as far as it takes it at once: a
// reader of standard output that does not read must not stop the game either. When standard
// output is the file of standard error (2>&1) and lines wait for its reader, the text waits
// behind them instead, so that the reader sees it after the lines written before it.
void writeStandardOutputNow(const char* text);

// Tests capture the output: while a sink is set, lines go to it instead of standard error.
// The sink is called under the output lock, one call per line, without the newline.
using DebugOutputSink = std::function<void(const std::string& line)>;
void setDebugOutputSink(DebugOutputSink sink);

}  // namespace fw
