/*
 * Intersects a ray with boxes and planes. Both box tests end in one slab test on plain arrays: an
 * axis-aligned box passes its corners as they are, while for an oriented box the ray is first
 * projected onto the box's axes. The results are true distances only while the direction has unit
 * length, which set and transform restore.
 */
#include "base/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {
namespace {

// Slab test of origin o and direction d against the box lo..hi, per axis.
bool slabs(const float o[3], const float d[3], const float lo[3], const float hi[3], float* distance) {
    // Starting at 0 drops hits behind the origin and makes the entry distance 0 when the origin is
    // inside the box.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it can hit only if the
        // origin already lies between them. This also avoids dividing by almost 0.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (lo[i] - o[i]) * inv;
        float t2 = (hi[i] - o[i]) * inv;
        // With a negative direction component the ray meets the hi face first, so the two are put
        // in order of entry and exit.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        // The ray is in the box only where the intervals of the axes overlap: 2..4 on x and 5..6
        // on y leave 5..4, a miss.
        if (tMin > tMax) return false;
    }
    if (distance) *distance = tMin;
    return true;
}

}  // namespace

void Ray::set(const Vec3& origin, const Vec3& direction) {
    _origin = origin;
    _direction = direction.getNormalized();
}

bool Ray::intersects(const AABB& aabb, float* distance) const {
    const float o[3] = {_origin.x, _origin.y, _origin.z};
    const float d[3] = {_direction.x, _direction.y, _direction.z};
    const float lo[3] = {aabb._min.x, aabb._min.y, aabb._min.z};
    const float hi[3] = {aabb._max.x, aabb._max.y, aabb._max.z};
    return slabs(o, d, lo, hi, distance);
}

bool Ray::intersects(const OBB& obb, float* distance) const {
    // In the box's own frame the box is axis-aligned around the origin.
    const Vec3 rel = _origin - obb._center;
    // Dot products serve as coordinates here because the axes are taken to be perpendicular and of
    // unit length.
    const float o[3] = {rel.dot(obb._xAxis), rel.dot(obb._yAxis), rel.dot(obb._zAxis)};
    const float d[3] = {_direction.dot(obb._xAxis), _direction.dot(obb._yAxis), _direction.dot(obb._zAxis)};
    const float hi[3] = {obb._extents.x, obb._extents.y, obb._extents.z};
    const float lo[3] = {-hi[0], -hi[1], -hi[2]};
    return slabs(o, d, lo, hi, distance);
}

float Ray::dist(const Plane& plane) const {
    const float denom = plane.getNormal().dot(_direction);
    // The overload that returns a point then yields the origin itself, the same answer as for an
    // origin on the plane.
    if (denom == 0.0f) return 0.0f;
    return -plane.dist2Plane(_origin) / denom;
}

Vec3 Ray::intersects(const Plane& plane) const { return _origin + _direction * dist(plane); }

void Ray::transform(const Mat4& m) {
    m.transformPoint(&_origin);
    m.transformVector(&_direction);
    // A matrix with scale changes the direction's length, which would scale later distances too.
    _direction.normalize();
}

}  // namespace fw
