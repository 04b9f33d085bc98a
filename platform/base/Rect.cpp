/*
 * Compares, tests and joins rectangles through their min and max edges, which relies on width and
 * height not being negative.
 */
#include "base/Rect.h"

#include <algorithm>

namespace fw {

const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

bool Rect::equals(const Rect& r) const {
    // The first limit applies to a squared distance, so origins may lie about 0.00035 apart, while
    // each size component may differ by only about 0.00000012.
    return origin.distanceSquared(r.origin) <= 1.192092896e-07f && size.equals(r.size);
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    // Spans 0..2 and 5..6 on x give origin 0 and width 6, the gap included.
    return {minX, minY, maxX - minX, maxY - minY};
}

void Rect::merge(const Rect& r) { *this = unionWithRect(r); }

}  // namespace fw
