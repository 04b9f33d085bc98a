/*
 * Compares sizes within one float epsilon per component, an absolute tolerance that does not grow
 * with the values.
 */
#include "base/Size.h"

#include <cmath>

namespace fw {

const Size Size::ZERO{0.0f, 0.0f};

bool Size::equals(const Size& s) const {
    constexpr float kEpsilon = 1.192092896e-07f;
    return std::fabs(width - s.width) <= kEpsilon && std::fabs(height - s.height) <= kEpsilon;
}

}  // namespace fw
