/*
 * Keeps the engine in a function-local static, so it is built on the first call, whichever caller
 * comes first.
 */
#include "base/RandomHelper.h"

namespace fw {

std::mt19937& RandomHelper::getEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void RandomHelper::seed(uint32_t value) { getEngine().seed(value); }

}  // namespace fw
