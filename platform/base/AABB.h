#pragma once
// Axis-aligned box. A default box is empty (min at +big, max at -big) so that merging points
// into it starts from nothing.
#include <cstddef>

#include "base/Mat4.h"
#include "base/Vec3.h"

namespace fw {

struct AABB {
    Vec3 _min;
    Vec3 _max;

    AABB();
    AABB(const Vec3& min, const Vec3& max) : _min(min), _max(max) {}

    void set(const Vec3& min, const Vec3& max) { _min = min; _max = max; }
    void reset();
    bool isEmpty() const;
    Vec3 getCenter() const { return (_min + _max) * 0.5f; }
    // Corners 0..3 on the near face (z max), 4..7 on the far face (z min).
    void getCorners(Vec3* dst) const;
    bool intersects(const AABB& other) const;
    bool containPoint(const Vec3& p) const;
    void merge(const AABB& other);
    void updateMinMax(const Vec3* points, size_t count);
    // Replaces the box by the bounds of its 8 transformed corners; an empty box stays empty.
    void transform(const Mat4& m);
};

}  // namespace fw
