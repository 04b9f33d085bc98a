#include "JXZonePolygon.h"

#include "JXModelPolygon.h"

std::shared_ptr<JXModelPolygon> makeZonePolygon(float side)
{
    auto polygon = JXModelPolygon::create();
    // Nobody observes a polygon that is still being made: the rectangle goes in silently.
    polygon->addRectangle(fw::Size(side, side), fw::Vec2(), true);
    return polygon;
}
