/*
 * Applies 2D affine transforms to points, sizes and rectangles, and builds new transforms from old
 * ones. Rectangles go through their four corners, whose bounds are returned, so a rotated
 * rectangle comes back as the larger upright one around it. Translate, rotate and scale put the
 * new step before the given transform, in its local space, while concatenation applies its
 * arguments from left to right.
 */
#include "base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace fw {

const AffineTransform AffineTransform::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// Leaves out tx and ty, since moving a size does not change it; a rotation or mirroring can make
// the result negative.
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

namespace {

Rect boundsOf(const Vec2 (&p)[4]) {
    // Starting from a corner rather than from 0 keeps the origin out of the bounds.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    const Vec2 corners[4] = {
        PointApplyAffineTransform({r.getMinX(), r.getMinY()}, t),
        PointApplyAffineTransform({r.getMaxX(), r.getMinY()}, t),
        PointApplyAffineTransform({r.getMinX(), r.getMaxY()}, t),
        PointApplyAffineTransform({r.getMaxX(), r.getMaxY()}, t),
    };
    return boundsOf(corners);
}

// The corners lie at z = 0, and the transformed z is dropped.
Rect RectApplyTransform(const Rect& r, const Mat4& m) {
    Vec3 c[4] = {{r.getMinX(), r.getMinY(), 0.0f},
                 {r.getMaxX(), r.getMinY(), 0.0f},
                 {r.getMinX(), r.getMaxY(), 0.0f},
                 {r.getMaxX(), r.getMaxY(), 0.0f}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        m.transformPoint(&c[i]);
        corners[i] = {c[i].x, c[i].y};
    }
    return boundsOf(corners);
}

// The offset passes through t's own axes: under a scale of 2, a tx of 3 moves the result by 6.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

// The angle is in radians; a positive one turns the x axis towards the y axis.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// Order matters: a move by 3 and then a scale of 2 gives tx = 6, the other order gives 3.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// Compares exactly, so results that differ only by rounding count as different.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    // A transform that flattens the plane has no inverse and comes back unchanged.
    if (det == 0.0f) return t;
    const float inv = 1.0f / det;
    return {inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
            inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace fw
