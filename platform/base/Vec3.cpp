/*
 * Computes lengths and unit vectors; getNormalized runs normalize on a copy.
 */
#include "base/Vec3.h"

#include <cmath>

namespace fw {

const Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
const Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};
const Vec3 Vec3::UNIT_X{1.0f, 0.0f, 0.0f};
const Vec3 Vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
const Vec3 Vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

float Vec3::length() const { return std::sqrt(lengthSquared()); }

float Vec3::distance(const Vec3& v) const { return std::sqrt(distanceSquared(v)); }

void Vec3::normalize() {
    const float n = lengthSquared();
    // This also catches a vector so short that its squares underflow to 0; it stays as it is
    // instead of being scaled by an infinite inverse.
    if (n == 0.0f) return;
    const float inv = 1.0f / std::sqrt(n);
    x *= inv;
    y *= inv;
    z *= inv;
}

Vec3 Vec3::getNormalized() const {
    Vec3 v(*this);
    v.normalize();
    return v;
}

}  // namespace fw
