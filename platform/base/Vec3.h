/*
 * Defines a plain value type for points and directions. The arithmetic is inline, while the
 * members that need a square root live in the .cpp, so comparing squared lengths saves the root.
 * The binary operators return new values and the compound ones change the vector in place.
 */
#pragma once
// 3D vector of floats; right-handed, y up.

namespace fw {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    constexpr Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vec3& operator-=(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // s is passed by value, so v /= v.x divides all three components by the old x.
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison: 0 and -0 are equal, and a NaN component makes the vectors unequal.
    constexpr bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const Vec3& v) const { return !(*this == v); }

    float length() const;
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& v) const;
    constexpr float distanceSquared(const Vec3& v) const { return (*this - v).lengthSquared(); }
    // A zero vector stays zero.
    void normalize();
    Vec3 getNormalized() const;
    constexpr float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Perpendicular to both operands by the right-hand rule: UNIT_X cross UNIT_Y gives UNIT_Z, and
    // swapping the operands flips the sign. Parallel vectors give zero.
    constexpr Vec3 cross(const Vec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    // alpha is not clamped, so values outside 0..1 extrapolate: from 0 to 10 at 1.5 a component
    // becomes 15.
    constexpr Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }
    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    void setZero() { x = y = z = 0.0f; }
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

    static constexpr float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
    // The product is complete before dst is written, so dst may point to a or b. It must not be
    // null.
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst) { *dst = a.cross(b); }

    // These can only be declared here, as Vec3 is incomplete until its closing brace.
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace fw
