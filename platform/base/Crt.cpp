/*
 * Steps one mutex-guarded generator state for rand and srand, and parses decimal text into a
 * clamped 32-bit value.
 */
#include "base/Crt.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace fw {
namespace {

struct RandState {
    std::mutex mutex;
    uint32_t state = 1;
};

RandState& randState() {
    static RandState s;
    return s;
}

}  // namespace

int rand() {
    RandState& s = randState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Unsigned arithmetic wraps mod 2^32. From seed 1 the state becomes 2745024, and its upper
    // half gives 41 as the first result.
    s.state = s.state * 214013u + 2531011u;
    return static_cast<int>((s.state >> 16) & 0x7FFFu);
}

void srand(unsigned int seed) {
    RandState& s = randState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.state = seed;
}

namespace crt {

int32_t atol32(const char* text) {
    if (!text) return 0;
    // Parsed in 64 bits so that 3000000000 is still seen as too large and becomes 2147483647.
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace crt
}  // namespace fw
