#pragma once
// The six planes of a view-projection matrix, normals pointing inwards.
#include "base/AABB.h"
#include "base/Mat4.h"
#include "base/OBB.h"
#include "base/Plane.h"

namespace fw {

class Frustum {
public:
    enum PlaneIndex { LEFT = 0, RIGHT, BOTTOM, TOP, NEAR, FAR };

    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection) { initFrustum(viewProjection); }

    void initFrustum(const Mat4& viewProjection);
    // True when the box lies wholly outside one of the planes.
    bool isOutOfFrustum(const AABB& aabb) const;
    bool isOutOfFrustum(const OBB& obb) const;
    const Plane& getPlane(int index) const { return _planes[index]; }

private:
    Plane _planes[6];
};

}  // namespace fw
