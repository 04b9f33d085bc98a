#pragma once
// 2D vector of floats. Angles are radians, counter-clockwise.

namespace fw {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& v) { x += v.x; y += v.y; return *this; }
    Vec2& operator-=(const Vec2& v) { x -= v.x; y -= v.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Exact comparison: callers use it to act only when a value really changed.
    constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vec2& v) const { return !(*this == v); }

    float length() const;
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& v) const;
    constexpr float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    // A zero vector stays zero.
    void normalize();
    Vec2 getNormalized() const;
    constexpr float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    constexpr float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // Angle of this vector from the x axis, in (-pi, pi].
    float getAngle() const;
    // Signed angle from this vector to v.
    float getAngle(const Vec2& v) const;
    constexpr Vec2 lerp(const Vec2& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }
    // Rotates this point about pivot by angle (counter-clockwise).
    void rotate(const Vec2& pivot, float angle);
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    void set(float xx, float yy) { x = xx; y = yy; }
    void setZero() { x = y = 0.0f; }
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f; }

    // (cos a, sin a).
    static Vec2 forAngle(float a);
    // Lines A-B and C-D; on success P = A + S(B - A) = C + T(D - C). False only when the lines are
    // parallel (the denominator is 0); S and T are then left untouched.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                float* S = nullptr, float* T = nullptr);
    // The segments A-B and C-D share a point (S and T within [0, 1]).
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // Intersection point of the lines A-B and C-D; (0, 0) when they are parallel.
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

}  // namespace fw
