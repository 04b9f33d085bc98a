#pragma once
// Clocks in the units the game code expects, all read through one hook so tests can fake time.
// steady: monotonic, arbitrary origin. wall: since 1970-01-01 UTC.
#include <cstdint>
#include <ctime>
#include <sys/time.h>

namespace fw {

class Clock {
public:
    // Replaces both clocks by fixed values that only move through advance() (tests).
    static void setFake(int64_t steadyNs, int64_t wallNs);
    static void advance(int64_t ns);
    // Back to the system clocks.
    static void useSystem();
    static bool isFake();

    static int64_t steadyNs();
    static int64_t wallNs();
};

// Monotonic time in ticks of 100 ns (0.5 s = 5,000,000).
int64_t steadyTicks100ns();
// Monotonic high-resolution counter in nanoseconds.
int64_t perfCounterNs();
// Wall time in ticks of 100 ns since 1970 UTC.
int64_t wallTicks100ns();
// Wall time in whole seconds since 1970 UTC (the runtime's 64-bit time()).
int64_t time64();
// Wall time as seconds and microseconds; the second argument is ignored. Returns 0. Call it
// qualified (fw::gettimeofday): the C library declares the same name.
int gettimeofday(struct timeval* tv, void* timezone);

}  // namespace fw
