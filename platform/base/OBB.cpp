/*
 * Keeps an oriented box as centre, unit axes and half extents, plus the scaled axes derived from
 * them. Whatever changes an axis or an extent must rebuild the scaled axes, because getCorners
 * uses only those while containPoint uses the unit axes.
 */
#include "base/OBB.h"

#include <cmath>

namespace fw {

OBB::OBB(const AABB& aabb) {
    _center = aabb.getCenter();
    _extents = (aabb._max - aabb._min) * 0.5f;
    // The axes still hold their defaults, the world axes.
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

void OBB::reset() { *this = OBB(); }

bool OBB::containPoint(const Vec3& p) const {
    const Vec3 d = p - _center;
    // Projects onto each unit axis; points on the surface count as inside.
    return std::fabs(d.dot(_xAxis)) <= _extents.x && std::fabs(d.dot(_yAxis)) <= _extents.y &&
           std::fabs(d.dot(_zAxis)) <= _extents.z;
}

void OBB::getCorners(Vec3* dst) const {
    // Writes eight entries, so dst must have room for them.
    dst[0] = _center - _extentX + _extentY + _extentZ;
    dst[1] = _center - _extentX - _extentY + _extentZ;
    dst[2] = _center + _extentX - _extentY + _extentZ;
    dst[3] = _center + _extentX + _extentY + _extentZ;
    dst[4] = _center + _extentX + _extentY - _extentZ;
    dst[5] = _center + _extentX - _extentY - _extentZ;
    dst[6] = _center - _extentX - _extentY - _extentZ;
    dst[7] = _center - _extentX + _extentY - _extentZ;
}

void OBB::transform(const Mat4& m) {
    m.transformPoint(&_center);
    m.transformVector(&_xAxis);
    m.transformVector(&_yAxis);
    m.transformVector(&_zAxis);
    // Lengths must be read before normalising. With extent 2 and an x scale of 3, the axis becomes
    // (3, 0, 0) and the extent 6.
    const Vec3 scale(_xAxis.length(), _yAxis.length(), _zAxis.length());
    _xAxis.normalize();
    _yAxis.normalize();
    _zAxis.normalize();
    _extents.set(_extents.x * scale.x, _extents.y * scale.y, _extents.z * scale.z);
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

}  // namespace fw
