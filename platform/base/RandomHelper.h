#pragma once
// The framework's shared random engine: one 32-bit Mersenne twister for the whole process, used
// with the standard distributions. Main thread only. Independent of fw::rand.
#include <cstdint>
#include <random>

namespace fw {

class RandomHelper {
public:
    // Seeded once from std::random_device on first use.
    static std::mt19937& getEngine();
    // Reseeds the engine (tests).
    static void seed(uint32_t value);
};

}  // namespace fw
