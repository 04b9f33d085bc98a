#pragma once
// Behaviours of the original platform's C runtime that stored data and game feel depend on.
//
// fw::rand / fw::srand: the 15-bit linear congruential generator of that runtime
// (state = state * 214013 + 2531011 mod 2^32, result (state >> 16) & 0x7FFF), one state for the
// whole process, seed 1 at start. Game code divides by kCrtRandMax or takes a remainder, so the
// range matters: never use the C library's own rand here. The state is guarded by a mutex so
// that a call from the loader thread cannot tear it.
#include <cstdint>

namespace fw {

constexpr int kCrtRandMax = 0x7FFF;  // 32767

int rand();
void srand(unsigned int seed);

namespace crt {

// atol with a 32-bit long: decimal text to a signed 32-bit value; leading spaces and a sign
// allowed, conversion stops at the first non-digit, 0 for no digits; out-of-range values clamp
// to the 32-bit limits as strtol does.
int32_t atol32(const char* text);

}  // namespace crt
}  // namespace fw
