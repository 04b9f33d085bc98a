#include "base/AABB.h"

#include <algorithm>

namespace fw {
namespace {

// An empty box spans from +1e37 to -1e37: any point of a scene (large 3D levels exceed 100,000
// points) merged into it becomes its bound, and its size (-2e37) still is a finite float.
constexpr float kBig = 1.0e37f;

Vec3 minOf(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxOf(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

}  // namespace

AABB::AABB() { reset(); }

void AABB::reset() {
    _min.set(kBig, kBig, kBig);
    _max.set(-kBig, -kBig, -kBig);
}

bool AABB::isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }

void AABB::getCorners(Vec3* dst) const {
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

bool AABB::intersects(const AABB& o) const {
    return _min.x <= o._max.x && _max.x >= o._min.x && _min.y <= o._max.y && _max.y >= o._min.y &&
           _min.z <= o._max.z && _max.z >= o._min.z;
}

bool AABB::containPoint(const Vec3& p) const {
    return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y && p.z >= _min.z && p.z <= _max.z;
}

void AABB::merge(const AABB& other) {
    _min = minOf(_min, other._min);
    _max = maxOf(_max, other._max);
}

void AABB::updateMinMax(const Vec3* points, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        _min = minOf(_min, points[i]);
        _max = maxOf(_max, points[i]);
    }
}

void AABB::transform(const Mat4& m) {
    if (isEmpty()) return;
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& c : corners) m.transformPoint(&c);
    reset();
    updateMinMax(corners, 8);
}

}  // namespace fw
