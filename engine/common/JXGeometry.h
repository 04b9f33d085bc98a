#pragma once
// Cubic Bezier curves and projections onto lines and polylines, in single precision.
#include <vector>

#include "base/Vec2.h"
#include "base/Vec3.h"

// The cubic Bezier with control points p0..p3 at t (also outside 0..1).
fw::Vec3 cubicBezierPoint(float t, const fw::Vec3& p0, const fw::Vec3& p1, const fw::Vec3& p2,
                          const fw::Vec3& p3);
// Unit direction of the curve at t; zero where the derivative is zero.
fw::Vec3 cubicBezierTangent(float t, const fw::Vec3& p0, const fw::Vec3& p1, const fw::Vec3& p2,
                            const fw::Vec3& p3);
// Length of the curve as the sum of the ten chords between the points at t = 0, 0.1, ..., 1.
float cubicBezierLength(const fw::Vec3& p0, const fw::Vec3& p1, const fw::Vec3& p2, const fw::Vec3& p3);
// Length of a path of cubic Bezier segments, four control points each (a remainder of fewer than
// four points is ignored). The eleven sample points of every segment are appended to samples;
// no chord joins the last sample of one segment to the first of the next.
float bezierPathLength(const std::vector<fw::Vec3>& points, std::vector<fw::Vec3>& samples);

// Arc length from points[0] to the point of the polyline nearest to q, written to *nearest when
// given. The candidates are, per piece, the foot of the perpendicular from q when it lies on the
// piece (within 0.01) and the piece's end point; the first of equally near candidates wins.
// No points give 0 (nearest untouched); one point gives 0 and that point.
float projectOntoPolyline(const std::vector<fw::Vec3>& points, const fw::Vec3& q,
                          fw::Vec3* nearest = nullptr);

// Foot of the perpendicular from q on the line through a and b. a.x is moved by 1e-5 first so
// that a vertical line still has a finite slope.
fw::Vec2 closestPointOnLine(fw::Vec2 a, const fw::Vec2& b, const fw::Vec2& q);
