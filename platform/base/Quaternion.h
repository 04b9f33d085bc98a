#pragma once
// Rotation quaternion (x, y, z, w), w the scalar part. q1 * q2 applied to a vector rotates by q2
// first, then by q1.
#include "base/Vec3.h"

namespace fw {

struct Mat4;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Rotation by angle (radians, counter-clockwise looking down the axis) about axis.
    Quaternion(const Vec3& axis, float angle);

    static const Quaternion& identity();
    static const Quaternion& zero();

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

    // this = this * q.
    void multiply(const Quaternion& q);
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);
    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q) { multiply(q); return *this; }
    // Rotates v.
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    void conjugate() { x = -x; y = -y; z = -z; }
    Quaternion getConjugated() const { return {-x, -y, -z, w}; }
    // False (and unchanged) for the zero quaternion.
    bool inverse();
    Quaternion getInversed() const;
    // A zero quaternion stays zero.
    void normalize();
    Quaternion getNormalized() const;
    // Rotation angle in radians; the axis goes to *axis (normalised; x axis for no rotation).
    float toAxisAngle(Vec3* axis) const;

    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    // Componentwise interpolation, not normalised.
    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // Spherical interpolation along the shorter arc.
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
};

}  // namespace fw
