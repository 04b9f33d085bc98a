#include "base/Frustum.h"

namespace fw {
namespace {

// Row r of a column-major matrix.
Vec4 row(const Mat4& m, int r) { return {m.m[r], m.m[4 + r], m.m[8 + r], m.m[12 + r]}; }

Plane planeOf(const Vec4& e) {
    // e.x x + e.y y + e.z z + e.w >= 0 inside; as normal . p = dist: dist = -e.w.
    const Vec3 n(e.x, e.y, e.z);
    const float len = n.length();
    if (len == 0.0f) return Plane();
    return Plane(n / len, -e.w / len);
}

}  // namespace

void Frustum::initFrustum(const Mat4& vp) {
    const Vec4 r0 = row(vp, 0), r1 = row(vp, 1), r2 = row(vp, 2), r3 = row(vp, 3);
    _planes[LEFT] = planeOf(r3 + r0);
    _planes[RIGHT] = planeOf(r3 - r0);
    _planes[BOTTOM] = planeOf(r3 + r1);
    _planes[TOP] = planeOf(r3 - r1);
    _planes[NEAR] = planeOf(r3 + r2);
    _planes[FAR] = planeOf(r3 - r2);
}

bool Frustum::isOutOfFrustum(const AABB& aabb) const {
    for (const Plane& p : _planes) {
        const Vec3& n = p.getNormal();
        // The corner furthest along the normal: if even it is behind, the box is outside.
        const Vec3 far(n.x >= 0 ? aabb._max.x : aabb._min.x, n.y >= 0 ? aabb._max.y : aabb._min.y,
                       n.z >= 0 ? aabb._max.z : aabb._min.z);
        if (p.dist2Plane(far) < 0.0f) return true;
    }
    return false;
}

bool Frustum::isOutOfFrustum(const OBB& obb) const {
    Vec3 corners[8];
    obb.getCorners(corners);
    for (const Plane& p : _planes) {
        bool allOutside = true;
        for (const Vec3& c : corners) {
            if (p.dist2Plane(c) >= 0.0f) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) return true;
    }
    return false;
}

}  // namespace fw
