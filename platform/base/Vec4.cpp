/*
 * Measures and normalises over all four components, w included; a zero vector is left alone
 * because its inverse length would be infinite.
 */
#include "base/Vec4.h"

#include <cmath>

namespace fw {

const Vec4 Vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

float Vec4::length() const { return std::sqrt(dot(*this)); }

void Vec4::normalize() {
    const float n = dot(*this);
    if (n == 0.0f) return;
    const float inv = 1.0f / std::sqrt(n);
    x *= inv;
    y *= inv;
    z *= inv;
    w *= inv;
}

}  // namespace fw
