/*
 * Applies a transform to boxes measured in points, then scales them to units at 50 points each:
 * 100 points become 2 units.
 */
#include "JXModelUnitBoxes.h"

namespace {
constexpr float kUnitBoxesPointsPerUnit = 50.0f;
}

fw::AABB modelUnitBox(fw::AABB pointsBox, const fw::Mat4& transform)
{
    if (pointsBox.isEmpty()) return pointsBox;
    pointsBox.transform(transform);
    return fw::AABB(pointsBox._min / kUnitBoxesPointsPerUnit, pointsBox._max / kUnitBoxesPointsPerUnit);
}

fw::OBB modelUnitOrientedBox(const fw::AABB& pointsBox, const fw::Mat4& transform)
{
    fw::OBB box(pointsBox);
    box.transform(transform);
    box._center = box._center / kUnitBoxesPointsPerUnit;
    box._extents = box._extents / kUnitBoxesPointsPerUnit;
    // Each extent vector is an axis times its extent, so it is rebuilt after the extents shrink.
    box._extentX = box._xAxis * box._extents.x;
    box._extentY = box._yAxis * box._extents.y;
    box._extentZ = box._zAxis * box._extents.z;
    return box;
}
