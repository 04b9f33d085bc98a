/*
 * Evaluates cubic Bezier curves, measures them, and finds the nearest point on a polyline or a
 * line. Both length functions go through sampleSegment, which steps along cubicBezierPoint and
 * adds up the chords. bezierPathLength also hands out the visited points, as a plain list of the
 * kind projectOntoPolyline takes. The functions work on their arguments alone and share no state
 * between calls.
 */
#include "JXGeometry.h"

#include <cmath>

using fw::Vec2;
using fw::Vec3;

namespace {

constexpr int kChordsPerSegment = 10;
// Slack allowed when testing whether a perpendicular foot lies on its piece, in scene units.
constexpr float kOnSegmentTolerance = 0.01f;

float sampleSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                    std::vector<Vec3>* samples) {
    float length = 0.0f;
    Vec3 previous;
    for (int i = 0; i <= kChordsPerSegment; ++i) {
        // The divisor has to equal kChordsPerSegment, so that the last step lands on t = 1, which
        // gives p3.
        const Vec3 point = cubicBezierPoint(static_cast<float>(i) / 10.0f, p0, p1, p2, p3);
        if (samples) samples->push_back(point);
        if (i > 0) length += previous.distance(point);
        previous = point;
    }
    return length;
}

}  // namespace

Vec3 cubicBezierPoint(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const float a = 1.0f - t;
    return p0 * (a * a * a) + p1 * (3.0f * a * a * t) + p2 * (3.0f * a * t * t) + p3 * (t * t * t);
}

Vec3 cubicBezierTangent(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const float a = 1.0f - t;
    const Vec3 d = (p1 - p0) * (3.0f * a * a) + (p2 - p1) * (6.0f * t * a) + (p3 - p2) * (3.0f * t * t);
    return d.getNormalized();
}

float cubicBezierLength(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    return sampleSegment(p0, p1, p2, p3, nullptr);
}

float bezierPathLength(const std::vector<Vec3>& points, std::vector<Vec3>& samples) {
    float length = 0.0f;
    // Adding 4 to i, rather than subtracting it from the unsigned size, keeps short lists from
    // wrapping around. Ten points give two segments and 22 samples.
    for (size_t i = 0; i + 4 <= points.size(); i += 4) {
        length += sampleSegment(points[i], points[i + 1], points[i + 2], points[i + 3], &samples);
    }
    return length;
}

float projectOntoPolyline(const std::vector<Vec3>& points, const Vec3& q, Vec3* nearest) {
    if (points.empty()) return 0.0f;
    if (points.size() == 1) {
        if (nearest) *nearest = points[0];
        return 0.0f;
    }

    // Candidates are visited in order (foot of piece i, end of piece i, foot of piece i + 1, ...);
    // only a strictly nearer one replaces the best, so the first of equals stays.
    bool found = false;
    size_t bestPiece = 0;
    Vec3 best;
    float bestDistanceSquared = 0.0f;
    auto consider = [&](size_t piece, const Vec3& candidate) {
        const float d = candidate.distanceSquared(q);
        if (!found || d < bestDistanceSquared) {
            found = true;
            bestDistanceSquared = d;
            best = candidate;
            bestPiece = piece;
        }
    };
    // With points (0,0,0), (10,0,0), (10,10,0) and q = (4,3,0), the candidates' squared distances
    // are 9, 45, 36 and 85. The foot (4,0,0) on piece 0 wins and the result is 4.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[i + 1];
        const Vec3 ab = b - a;
        const float lengthSquared = ab.lengthSquared();
        // A piece of zero length has no perpendicular foot; its end point still counts.
        if (lengthSquared > 0.0f) {
            const Vec3 foot = a + ab * ((q - a).dot(ab) / lengthSquared);
            // A foot beyond an end by e makes the two partial distances exceed the piece by 2e, so
            // an overshoot of up to about 0.005 still passes.
            if (std::fabs(a.distance(b) - (a.distance(foot) + foot.distance(b))) <= kOnSegmentTolerance) {
                consider(i, foot);
            }
        }
        consider(i, b);
    }
    if (nearest) *nearest = best;
    float arcLength = 0.0f;
    // Whole pieces before the best one count in full; the return adds the part within it.
    for (size_t i = 0; i < bestPiece; ++i) arcLength += points[i].distance(points[i + 1]);
    return arcLength + points[bestPiece].distance(best);
}

Vec2 closestPointOnLine(Vec2 a, const Vec2& b, const Vec2& q) {
    a.x += 1e-5f;
    // Slope and intercept form of the line. For a = (0,0), b = (10,10), q = (4,0), m is about 1
    // and c about 0, so the foot is about (2,2). It is not limited to the stretch between a and b.
    const float m = (b.y - a.y) / (b.x - a.x);
    const float c = a.y - a.x * m;
    const float d = m * m + 1.0f;
    return {(q.x + q.y * m - c * m) / d, (m * m * q.y + m * q.x + c) / d};
}
