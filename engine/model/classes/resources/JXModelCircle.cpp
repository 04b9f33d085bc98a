/*
 * Narrows the polygon's inherited edits so that its point list stays a centre and a rim point. New
 * circles go through setCircle, which relies on addPoint to refuse a third point. Inner steps run
 * silently, so an edit reports once at most.
 */
#include "JXModelCircle.h"

#include <cmath>

float JXModelCircle::getRadius() const
{
    const auto& points = getPoints();
    if (points.empty()) {
        return 0.0f;
    }
    const fw::Vec2 rim = points.size() > 1 ? points[1] : fw::Vec2();
    return std::hypot(rim.x - points[0].x, rim.y - points[0].y);
}

void JXModelCircle::setCircle(float radius, const fw::Vec2& offset, bool silent)
{
    // Radius 30 with offset (10, 0) gives centre (-10, 0) and rim (20, 0). A circle that already
    // has both points keeps them, so it must be cleared first to take new ones.
    addPoint(fw::Vec2(-offset.x, -offset.y), true);
    addPoint(fw::Vec2(radius - offset.x, -offset.y), true);
    reportUnlessSilent(silent);
}

void JXModelCircle::addPoint(const fw::Vec2& point, bool silent)
{
    if (getPoints().size() < 2) {
        JXModelPolygon::addPoint(point, silent);
    }
}

void JXModelCircle::insertPoint(int index, const fw::Vec2& point, bool silent)
{
    (void)index;
    (void)point;
    if (getPoints().empty()) {
        setCircle(kDefaultRadius, fw::Vec2(), silent);
    }
}

void JXModelCircle::removePoint(int index, bool silent)
{
    (void)index;
    // One point alone does not describe a circle, so removing either drops both.
    clearPoints(silent);
}

void JXModelCircle::setPoint(int index, const fw::Vec2& point, bool silent)
{
    const fw::Vec2 oldCentre = getPoints().empty() ? fw::Vec2() : getPoints()[0];
    JXModelPolygon::setPoint(index, point, true);
    if (index == 0) {
        const fw::Vec2 newCentre = getPoints().empty() ? fw::Vec2() : getPoints()[0];
        const fw::Vec2 rim = getPoints().size() > 1 ? getPoints()[1] : fw::Vec2();
        // The rim shifts by the centre's own move, which keeps the radius: centre (0, 0) to (5, 5)
        // takes rim (30, 0) to (35, 5). The base ignores index 1 when there is no rim.
        JXModelPolygon::setPoint(1, rim + (newCentre - oldCentre), true);
    }
    reportUnlessSilent(silent);
}

void JXModelCircle::addRectangle(const fw::Size& size, const fw::Vec2& offset, bool silent)
{
    const bool given = size.width > 0.0f || size.height > 0.0f;
    // A 100 x 50 size gives radius 30.
    const float radius = given ? static_cast<float>((static_cast<double>(size.width) + size.height) / 5.0) : kDefaultRadius;
    setCircle(radius, offset, silent);
}
