#include "JXModelUnitBoxes.h"

namespace {
constexpr float kPointsPerUnit = 50.0f;
}

fw::AABB modelUnitBox(fw::AABB pointsBox, const fw::Mat4& transform)
{
    if (pointsBox.isEmpty()) return pointsBox;
    pointsBox.transform(transform);
    return fw::AABB(pointsBox._min / kPointsPerUnit, pointsBox._max / kPointsPerUnit);
}

fw::OBB modelUnitOrientedBox(const fw::AABB& pointsBox, const fw::Mat4& transform)
{
    fw::OBB box(pointsBox);
    box.transform(transform);
    box._center = box._center / kPointsPerUnit;
    box._extents = box._extents / kPointsPerUnit;
    box._extentX = box._xAxis * box._extents.x;
    box._extentY = box._yAxis * box._extents.y;
    box._extentZ = box._zAxis * box._extents.z;
    return box;
}
