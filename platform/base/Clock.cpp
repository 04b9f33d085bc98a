/*
 * Serves steady and wall time from the system or from two settable counters, with one flag
 * choosing the source for both. The free functions only convert units, so a faked clock reaches
 * them too.
 */
#include "base/Clock.h"

#include <atomic>
#include <chrono>

namespace fw {
namespace {

std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fakeSteady{0};
std::atomic<int64_t> g_fakeWall{0};

}  // namespace

void Clock::setFake(int64_t steadyNs, int64_t wallNs) {
    g_fakeSteady = steadyNs;
    g_fakeWall = wallNs;
    // Set last, so that a thread that sees the flag also sees the new values.
    g_fake = true;
}

// Moves only the fake counters; the system clocks are not affected.
void Clock::advance(int64_t ns) {
    g_fakeSteady += ns;
    g_fakeWall += ns;
}

void Clock::useSystem() { g_fake = false; }

bool Clock::isFake() { return g_fake; }

int64_t Clock::steadyNs() {
    if (g_fake) return g_fakeSteady;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t Clock::wallNs() {
    if (g_fake) return g_fakeWall;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t steadyTicks100ns() { return Clock::steadyNs() / 100; }

int64_t perfCounterNs() { return Clock::steadyNs(); }

int64_t wallTicks100ns() { return Clock::wallNs() / 100; }

int64_t time64() {
    const int64_t ns = Clock::wallNs();
    // Rounds down before 1970 as well: -1 ns gives -1, where plain division would give 0.
    return ns >= 0 ? ns / 1000000000 : -((-ns + 999999999) / 1000000000);
}

int gettimeofday(struct timeval* tv, void* /*timezone*/) {
    if (!tv) return 0;
    const int64_t us = Clock::wallNs() / 1000;
    tv->tv_sec = static_cast<time_t>(us / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(us % 1000000);
    return 0;
}

}  // namespace fw
