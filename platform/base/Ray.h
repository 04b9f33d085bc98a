#pragma once
// Half line from an origin along a unit direction.
#include "base/AABB.h"
#include "base/OBB.h"
#include "base/Plane.h"
#include "base/Vec3.h"

namespace fw {

struct Ray {
    Vec3 _origin;
    Vec3 _direction{0.0f, 0.0f, -1.0f};

    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) { set(origin, direction); }

    void set(const Vec3& origin, const Vec3& direction);
    // Hit test; *distance (when given) receives the distance along the ray to the entry point
    // (0 when the origin is inside).
    bool intersects(const AABB& aabb, float* distance = nullptr) const;
    bool intersects(const OBB& obb, float* distance = nullptr) const;
    // Signed distance along the ray to the plane (negative: behind the origin). A ray parallel
    // to the plane gives 0.
    float dist(const Plane& plane) const;
    Vec3 intersects(const Plane& plane) const;
    void transform(const Mat4& m);
};

}  // namespace fw
