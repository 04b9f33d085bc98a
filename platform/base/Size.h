/*
 * Holds a width and a height with componentwise arithmetic. Conversions to and from Vec2 are
 * explicit, so a point does not silently become a size. The == operator compares exactly, while
 * equals allows a small tolerance.
 */
#pragma once
// Width and height in points.
#include "base/Vec2.h"

namespace fw {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    constexpr Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }
    constexpr Size operator*(float a) const { return {width * a, height * a}; }
    constexpr Size operator/(float a) const { return {width / a, height / a}; }
    // A NaN component makes a size unequal even to itself.
    constexpr bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    constexpr bool operator!=(const Size& s) const { return !(*this == s); }
    constexpr explicit operator Vec2() const { return {width, height}; }
    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const Size& s) const;

    // Size is still incomplete here, so the constant is only declared; its constant initialiser in
    // the .cpp takes effect before dynamic initialisers run.
    static const Size ZERO;
};

}  // namespace fw
