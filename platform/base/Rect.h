#pragma once
// Axis-aligned rectangle: origin (bottom-left in GL points) and size.
#include "base/Size.h"
#include "base/Vec2.h"

namespace fw {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const Rect& r) const;
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // Rectangles that only touch along an edge intersect.
    bool intersectsRect(const Rect& r) const;
    // Bounding rectangle of both, by plain min/max: an empty rectangle still contributes its origin.
    Rect unionWithRect(const Rect& r) const;
    void merge(const Rect& r);

    static const Rect ZERO;
};

}  // namespace fw
