/*
 * Carries out the vector operations that need roots or trigonometry, and the line intersections.
 * The variants that return a new vector run the in-place ones on a copy. The segment test and the
 * intersection point both rest on isLineIntersect and must check its result before they use S or
 * T.
 */
#include "base/Vec2.h"

#include <cmath>

namespace fw {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ONE{1.0f, 1.0f};
const Vec2 Vec2::UNIT_X{1.0f, 0.0f};
const Vec2 Vec2::UNIT_Y{0.0f, 1.0f};

float Vec2::length() const { return std::sqrt(lengthSquared()); }

float Vec2::distance(const Vec2& v) const { return std::sqrt(distanceSquared(v)); }

void Vec2::normalize() {
    const float n = lengthSquared();
    if (n == 0.0f) return;
    const float inv = 1.0f / std::sqrt(n);
    x *= inv;
    y *= inv;
}

Vec2 Vec2::getNormalized() const {
    Vec2 v(*this);
    v.normalize();
    return v;
}

float Vec2::getAngle() const { return std::atan2(y, x); }

// Cross and dot both carry the product of the two lengths, so nothing needs normalising: from (1,
// 0) to (0, 2) this is atan2(2, 0), a quarter turn counter-clockwise.
float Vec2::getAngle(const Vec2& v) const { return std::atan2(cross(v), dot(v)); }

void Vec2::rotate(const Vec2& pivot, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Both offsets are taken before x is overwritten, because the new y depends on the old x.
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    x = dx * c - dy * s + pivot.x;
    y = dx * s + dy * c + pivot.y;
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    Vec2 v(*this);
    v.rotate(pivot, angle);
    return v;
}

Vec2 Vec2::forAngle(float a) { return {std::cos(a), std::sin(a)}; }

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
    const Vec2 ab = B - A;
    const Vec2 cd = D - C;
    // For (0, 0)-(2, 2) and (0, 2)-(2, 0) the denominator is -8 and both numerators are -4, so S =
    // T = 0.5 and the lines cross at (1, 1).
    const float denom = cd.y * ab.x - cd.x * ab.y;
    if (denom == 0.0f) return false;
    const Vec2 ca = A - C;
    if (S) *S = (cd.x * ca.y - cd.y * ca.x) / denom;
    if (T) *T = (ab.x * ca.y - ab.y * ca.x) / denom;
    return true;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    // The bounds are inclusive, so segments that meet only at an end point intersect.
    return isLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    if (!isLineIntersect(A, B, C, D, &s, &t)) return Vec2::ZERO;
    // s is not limited to 0..1, so the point may lie beyond either segment.
    return A + (B - A) * s;
}

}  // namespace fw
