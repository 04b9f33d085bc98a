#pragma once
// Oriented box: centre, three unit axes and the half extents along them. _extentX/Y/Z are the
// axes scaled by their half extents.
#include "base/AABB.h"
#include "base/Mat4.h"
#include "base/Vec3.h"

namespace fw {

struct OBB {
    Vec3 _center;
    Vec3 _xAxis{1.0f, 0.0f, 0.0f};
    Vec3 _yAxis{0.0f, 1.0f, 0.0f};
    Vec3 _zAxis{0.0f, 0.0f, 1.0f};
    Vec3 _extentX;
    Vec3 _extentY;
    Vec3 _extentZ;
    Vec3 _extents;

    OBB() = default;
    explicit OBB(const AABB& aabb);

    void reset();
    bool containPoint(const Vec3& p) const;
    // Same corner order as AABB::getCorners.
    void getCorners(Vec3* dst) const;
    // Moves the centre as a point, turns and scales the axes; the axes stay unit length and the
    // scale goes into the extents.
    void transform(const Mat4& m);
};

}  // namespace fw
