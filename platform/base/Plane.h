#pragma once
// Plane of the points p with normal . p = dist (unit normal).
#include "base/Vec3.h"

namespace fw {

struct Plane {
    Vec3 _normal{0.0f, 0.0f, 1.0f};
    float _dist = 0.0f;

    Plane() = default;
    Plane(const Vec3& normal, float dist) { initPlane(normal, dist); }
    Plane(const Vec3& normal, const Vec3& point) { initPlane(normal, point); }

    void initPlane(const Vec3& normal, float dist);
    void initPlane(const Vec3& normal, const Vec3& point);
    const Vec3& getNormal() const { return _normal; }
    float getDist() const { return _dist; }
    // Signed distance of p: positive on the side the normal points to.
    float dist2Plane(const Vec3& p) const { return _normal.dot(p) - _dist; }
    float dist(const Vec3& p) const { return dist2Plane(p); }
};

}  // namespace fw
