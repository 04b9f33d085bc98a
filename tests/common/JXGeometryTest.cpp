#include <gtest/gtest.h>

#include <vector>

#include "JXGeometry.h"

using fw::Vec2;
using fw::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A straight cubic from a to b with evenly spaced control points: t maps linearly onto it.
std::vector<Vec3> straight(const Vec3& a, const Vec3& b) {
    return {a, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f), b};
}

}  // namespace

TEST(CubicBezier, StraightLineCase) {
    const Vec3 a(1, 2, 3), b(7, -1, 5);
    const auto p = straight(a, b);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.5f}) {
        expectNear(cubicBezierPoint(t, p[0], p[1], p[2], p[3]), a + (b - a) * t);
        expectNear(cubicBezierTangent(t, p[0], p[1], p[2], p[3]), (b - a).getNormalized());
    }
    EXPECT_NEAR(cubicBezierLength(p[0], p[1], p[2], p[3]), a.distance(b), 1e-4f);
}

TEST(CubicBezier, CurvedLengthIsTheSumOfTenChords) {
    const Vec3 p0(0, 0, 0), p1(0, 10, 0), p2(10, 10, 0), p3(10, 0, 0);
    float expected = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        expected += cubicBezierPoint((i - 1) / 10.0f, p0, p1, p2, p3).distance(cubicBezierPoint(i / 10.0f, p0, p1, p2, p3));
    }
    EXPECT_FLOAT_EQ(cubicBezierLength(p0, p1, p2, p3), expected);
    EXPECT_GT(expected, 15.0f);  // well above the chord of 10
}

TEST(BezierPathLength, SumsWholeSegmentsAndSamplesEach) {
    std::vector<Vec3> points = straight({0, 0, 0}, {10, 0, 0});
    const auto second = straight({20, 0, 0}, {20, 6, 0});  // 10 units away: no chord across the gap
    points.insert(points.end(), second.begin(), second.end());
    points.push_back({99, 99, 99});  // an incomplete segment is ignored
    std::vector<Vec3> samples{{-1, -1, -1}};
    EXPECT_NEAR(bezierPathLength(points, samples), 16.0f, 1e-4f);
    ASSERT_EQ(samples.size(), 1u + 22u);  // appended after what was there
    expectNear(samples[1], {0, 0, 0});
    expectNear(samples[6], {5, 0, 0});
    expectNear(samples[11], {10, 0, 0});
    expectNear(samples[12], {20, 0, 0});
    expectNear(samples[22], {20, 6, 0});

    std::vector<Vec3> none;
    EXPECT_EQ(bezierPathLength({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, none), 0.0f);
    EXPECT_TRUE(none.empty());
}

TEST(ProjectOntoPolyline, FootOnTheSegment) {
    Vec3 nearest;
    EXPECT_FLOAT_EQ(projectOntoPolyline({{0, 0, 0}, {10, 0, 0}}, {4, 5, 0}, &nearest), 4.0f);
    expectNear(nearest, {4, 0, 0});
    EXPECT_FLOAT_EQ(projectOntoPolyline({{0, 0, 0}, {10, 0, 0}}, {4, 5, 0}), 4.0f);
}

TEST(ProjectOntoPolyline, EmptyAndSinglePoint) {
    Vec3 nearest(1, 2, 3);
    EXPECT_EQ(projectOntoPolyline({}, {4, 5, 0}, &nearest), 0.0f);
    EXPECT_EQ(nearest, Vec3(1, 2, 3));
    EXPECT_EQ(projectOntoPolyline({{7, 8, 9}}, {4, 5, 0}, &nearest), 0.0f);
    EXPECT_EQ(nearest, Vec3(7, 8, 9));
}

TEST(ProjectOntoPolyline, ArcLengthAlongABentPath) {
    // An L of two pieces, then a piece of zero length at its end.
    const std::vector<Vec3> path{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}};
    const struct {
        Vec3 q;
        float arc;
        Vec3 nearest;
    } cases[] = {
        {{3, -2, 0}, 3.0f, {3, 0, 0}},        // foot on the first piece
        {{12, 4, 0}, 14.0f, {10, 4, 0}},      // foot on the second piece
        {{14, -3, 0}, 10.0f, {10, 0, 0}},     // beyond the corner: the corner point
        {{-5, -1, 0}, 10.0f, {10, 0, 0}},    // before the start, which is no candidate
        {{11, 30, 0}, 20.0f, {10, 10, 0}},    // past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << ", " << c.q.y);
        Vec3 nearest;
        const float arc = projectOntoPolyline(path, c.q, &nearest);
        EXPECT_FLOAT_EQ(arc, c.arc);
        expectNear(nearest, c.nearest);
    }
}

TEST(ClosestPointOnLine, FootOfThePerpendicular) {
    const struct {
        Vec2 a, b, q, foot;
    } cases[] = {
        {{0, 0}, {10, 0}, {3, 4}, {3, 0}},
        {{0, 0}, {2, 2}, {2, 0}, {1, 1}},
        {{5, -1}, {5, 9}, {1, 3}, {5, 3}},  // vertical: the nudge of a keeps a finite slope
    };
    for (const auto& c : cases) {
        const Vec2 p = closestPointOnLine(c.a, c.b, c.q);
        EXPECT_NEAR(p.x, c.foot.x, 2e-3f);
        EXPECT_NEAR(p.y, c.foot.y, 2e-3f);
    }
}
