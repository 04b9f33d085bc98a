/*
 * Normalises only the normal: a given dist must already be measured along the unit normal.
 */
#include "base/Plane.h"

namespace fw {

void Plane::initPlane(const Vec3& normal, float dist) {
    _normal = normal.getNormalized();
    _dist = dist;
}

void Plane::initPlane(const Vec3& normal, const Vec3& point) {
    _normal = normal.getNormalized();
    _dist = _normal.dot(point);
}

}  // namespace fw
