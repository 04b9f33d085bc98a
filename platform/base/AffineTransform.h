#pragma once
// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. A node rotated clockwise by r
// has a = cos r, b = -sin r, c = sin r, d = cos r.
#include "base/Mat4.h"
#include "base/Rect.h"
#include "base/Vec2.h"

namespace fw {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;
};

constexpr AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return {a, b, c, d, tx, ty};
}
Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t);
// Bounding rectangle of the transformed corners.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);
Rect RectApplyTransform(const Rect& r, const Mat4& m);
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
AffineTransform AffineTransformInvert(const AffineTransform& t);

}  // namespace fw
