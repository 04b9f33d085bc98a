#pragma once
// Display components measure their nodes in scene points; their boxes are read in model units
// (points / 50), as entity positions are. These bring a box in points through a transform and into
// model units. An empty box stays empty.
#include "base/AABB.h"
#include "base/Mat4.h"
#include "base/OBB.h"

// The axis-aligned box of pointsBox brought through transform, in model units.
fw::AABB modelUnitBox(fw::AABB pointsBox, const fw::Mat4& transform);

// The oriented box of pointsBox brought through transform: centre and extents in model units,
// axes unit vectors.
fw::OBB modelUnitOrientedBox(const fw::AABB& pointsBox, const fw::Mat4& transform);
