/*
 * Checks the matrix, quaternion, vector, rectangle and bounding volume classes against results
 * that can be worked out by hand. Matrices are stored by column and act on column vectors, so in a
 * product the right operand acts first; quaternion products follow the same order. Positive angles
 * turn counterclockwise, and the camera looks along -z. Most comparisons allow a small tolerance
 * because the trigonometric results are not exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/AABB.h"
#include "base/AffineTransform.h"
#include "base/Frustum.h"
#include "base/Mat4.h"
#include "base/OBB.h"
#include "base/Quaternion.h"
#include "base/Ray.h"
#include "base/Rect.h"
#include "base/Vec2.h"

using namespace fw;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kEps = 1e-5f;

void expectVec3(const Vec3& v, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void expectIdentity(const Mat4& m, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], Mat4::IDENTITY.m[i], eps) << "element " << i;
}

}  // namespace

TEST(Mat4Test, LayoutIsColumnMajorWithTranslationAt12) {
    Mat4 t;
    Mat4::createTranslation(1, 2, 3, &t);
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    Vec3 p(10, 20, 30);
    t.transformPoint(&p);
    expectVec3(p, 11, 22, 33);
    Vec3 d(10, 20, 30);
    t.transformVector(&d);  // w 0: no translation
    expectVec3(d, 10, 20, 30);
}

TEST(Mat4Test, RotationTurnsPointsCounterClockwise) {
    Mat4 r;
    Mat4::createRotationZ(kPi / 2, &r);
    Vec3 p(1, 0, 0);
    r.transformPoint(&p);
    expectVec3(p, 0, 1, 0);

    Mat4 ax;
    Mat4::createRotation(Vec3(0, 1, 0), kPi / 2, &ax);
    Vec3 q(1, 0, 0);
    ax.transformPoint(&q);
    expectVec3(q, 0, 0, -1);  // +x about +y by 90 degrees goes to -z

    Mat4 rx;
    Mat4::createRotationX(kPi / 2, &rx);
    Vec3 y(0, 1, 0);
    rx.transformPoint(&y);
    expectVec3(y, 0, 0, 1);
}

TEST(Mat4Test, ProductAppliesRightOperandFirstAndMutatorsPostMultiply) {
    Mat4 t, r;
    Mat4::createTranslation(5, 0, 0, &t);
    Mat4::createRotationZ(kPi / 2, &r);
    Vec3 p(1, 0, 0);
    (t * r).transformPoint(&p);  // rotate to (0,1,0), then translate
    expectVec3(p, 5, 1, 0);

    Mat4 m;
    m.translate(5, 0, 0);
    m.rotateZ(kPi / 2);
    m.scale(2);
    Vec3 q(1, 0, 0);
    // Each mutator multiplies on the right, so the last call acts first: (1,0,0) is scaled to
    // (2,0,0), rotated to (0,2,0) and moved to (5,2,0).
    m.transformPoint(&q);  // scale, rotate, translate
    expectVec3(q, 5, 2, 0);
}

TEST(Mat4Test, InverseTimesMatrixIsIdentity) {
    Mat4 m;
    m.translate(3, -4, 7);
    m.rotate(Vec3(1, 2, 3), 0.7f);
    m.scale(2, 0.5f, 3);
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-5f);  // rotation 1 x scale 2 * 0.5 * 3
    // Element 3 is the bottom row of the first column. A value other than 0 there means that an
    // inverse which assumes an affine matrix would fail the two checks below.
    m.m[3] = 0.1f;  // a projective row too
    Mat4 inv = m.getInversed();
    expectIdentity(inv * m);
    expectIdentity(m * inv);

    Mat4 singular = Mat4::ZERO;
    // A matrix without an inverse is reported by the return value and left unchanged.
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, Mat4::ZERO);
}

TEST(Mat4Test, DeterminantOfHandWorkedMatrix) {
    // Upper triangular: the determinant is the product of the diagonal.
    const float cols[16] = {2, 0, 0, 0, 1, 3, 0, 0, 4, 5, 6, 0, 7, 8, 9, 1};
    EXPECT_FLOAT_EQ(Mat4(cols).determinant(), 36.0f);
    Mat4 t(cols);
    t.transpose();
    EXPECT_EQ(t.m[1], 1.0f);
    EXPECT_EQ(t.m[3], 7.0f);
    EXPECT_FLOAT_EQ(t.determinant(), 36.0f);
}

TEST(Mat4Test, DecomposeRecoversScaleRotationTranslation) {
    Quaternion q(Vec3(0, 0, 1), kPi / 3);
    Mat4 m;
    m.translate(1, 2, 3);
    m.rotate(q);
    m.scale(2, 3, 4);
    Vec3 s, t;
    Quaternion r;
    ASSERT_TRUE(m.decompose(&s, &r, &t));
    expectVec3(s, 2, 3, 4);
    expectVec3(t, 1, 2, 3);
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(r.x * q.x + r.y * q.y + r.z * q.z + r.w * q.w), 1.0f, 1e-5f);

    Vec3 up, fwd;
    Mat4 rot;
    Mat4::createRotationX(kPi / 2, &rot);
    rot.getUpVector(&up);
    rot.getForwardVector(&fwd);
    expectVec3(up, 0, 0, 1);
    // Forward is the image of -z, which a quarter turn about x takes to +y.
    expectVec3(fwd, 0, 1, 0);
}

TEST(Mat4Test, LookAtAndProjections) {
    Mat4 view;
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &view);
    Vec3 origin(0, 0, 0);
    view.transformPoint(&origin);
    // The eye is at z = 10 and looks at the origin, so the origin lies 10 units ahead, at -10 in
    // view space.
    expectVec3(origin, 0, 0, -10);

    Mat4 ortho;
    Mat4::createOrthographicOffCenter(0, 100, 0, 50, -1, 1, &ortho);
    Vec3 corner(100, 50, 0);
    ortho.transformPoint(&corner);
    expectVec3(corner, 1, 1, 0);

    Mat4 persp;
    Mat4::createPerspective(90, 2.0f, 1, 100, &persp);
    Vec4 nearPoint(1, 0, -1, 1);  // on the near plane
    Vec4 clip = persp * nearPoint;
    EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-5f);
    // With a vertical angle of 90 degrees the near plane at distance 1 has half height 1, and with
    // aspect 2 half width 2, so x = 1 lands at 0.5. Depth runs from -1 at the near plane to 1 at
    // the far plane.
    EXPECT_NEAR(clip.x / clip.w, 0.5f, 1e-5f);
    Vec4 farPoint(0, 0, -100, 1);
    clip = persp * farPoint;
    EXPECT_NEAR(clip.z / clip.w, 1.0f, 1e-5f);
}

TEST(QuaternionTest, RotatesPointsAndComposesRightFirst) {
    Quaternion qz(Vec3(0, 0, 1), kPi / 2);
    expectVec3(qz * Vec3(1, 0, 0), 0, 1, 0);
    Quaternion qx(Vec3(1, 0, 0), kPi / 2);
    // qx * qz: rotate about z first ((1,0,0) -> (0,1,0)), then about x ((0,1,0) -> (0,0,1)).
    expectVec3((qx * qz) * Vec3(1, 0, 0), 0, 0, 1);
    Quaternion m = qx;
    m.multiply(qz);
    EXPECT_EQ(m, qx * qz);

    Quaternion inv = qz.getInversed();
    expectVec3((inv * qz) * Vec3(0.3f, 0.4f, 0.5f), 0.3f, 0.4f, 0.5f);
    Quaternion zero(0, 0, 0, 0);
    // A zero quaternion has no inverse, which the return value reports.
    EXPECT_FALSE(zero.inverse());
}

TEST(QuaternionTest, RotationMatrixRoundTrip) {
    const struct {
        Vec3 axis;
        float angle;
    } cases[] = {{{0, 0, 1}, 0.5f}, {{1, 1, 0}, 2.0f}, {{0, 1, 0}, 3.1f}, {{1, 0, 0}, -2.9f}, {{1, 2, 3}, 0.0f}};
    for (const auto& c : cases) {
        Quaternion q(c.axis, c.angle);
        Mat4 m;
        Mat4::createRotation(q, &m);
        Mat4 byAxis;
        Mat4::createRotation(c.axis, c.angle, &byAxis);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], byAxis.m[i], 1e-5f);
        Quaternion back;
        Quaternion::createFromRotationMatrix(m, &back);
        // q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w), 1.0f, 1e-5f)
            << "angle " << c.angle;
    }
}

TEST(QuaternionTest, SlerpTakesShortestArc) {
    Quaternion a(Vec3(0, 0, 1), 0.0f);
    Quaternion b(Vec3(0, 0, 1), kPi / 2);
    // This is the same rotation as b, but its dot product with a is negative. Interpolating
    // without flipping the sign would take the long way and give 135 degrees the other way at the
    // midpoint instead of 45.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    Quaternion mid;
    Quaternion::slerp(a, negB, 0.5f, &mid);
    expectVec3(mid * Vec3(1, 0, 0), std::cos(kPi / 4), std::sin(kPi / 4), 0);
    Quaternion::slerp(a, b, 1.0f, &mid);
    expectVec3(mid * Vec3(1, 0, 0), 0, 1, 0);
}

TEST(Vec2Test, NormalizeRotateAndIntersections) {
    Vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec2::ZERO);
    Vec3 zero3;
    zero3.normalize();
    EXPECT_EQ(zero3, Vec3::ZERO);

    Vec2 p(2, 1);
    // The offset from the pivot (1,1) is (1,0); a quarter turn makes it (0,1), so the point ends
    // at (1,2).
    p.rotate(Vec2(1, 1), kPi / 2);
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 2, kEps);
    EXPECT_NEAR(Vec2::forAngle(kPi).x, -1, kEps);

    float s = -7, t = -7;
    EXPECT_TRUE(Vec2::isLineIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, &s, &t));
    // The outputs are positions along the first and second line as fractions of the given pieces:
    // the diagonals cross halfway along both. A value outside 0 to 1, such as the 3 below, lies
    // beyond the piece.
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    s = t = -7;
    EXPECT_FALSE(Vec2::isLineIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}, &s, &t));
    EXPECT_EQ(s, -7);  // untouched when parallel
    // Lines meet beyond the second segment: lines intersect, segments do not.
    EXPECT_TRUE(Vec2::isLineIntersect({0, 0}, {1, 0}, {3, -1}, {3, 1}, &s, &t));
    EXPECT_FLOAT_EQ(s, 3.0f);
    EXPECT_FALSE(Vec2::isSegmentIntersect({0, 0}, {1, 0}, {3, -1}, {3, 1}));
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {1, 0}, {3, -1}, {3, 1}), Vec2(3, 0));
    // Parallel lines have no meeting point and give the zero vector.
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {1, 0}, {0, 1}, {1, 1}), Vec2::ZERO);
}

TEST(RectTest, UnionContainsAndIntersect) {
    const Rect a(0, 0, 10, 10);
    // Edges belong to the rectangle, so its far corner is inside and rectangles that only touch
    // count as intersecting.
    EXPECT_TRUE(a.containsPoint({10, 10}));
    EXPECT_FALSE(a.containsPoint({10.01f, 5}));
    EXPECT_TRUE(a.intersectsRect(Rect(10, 0, 5, 5)));  // touching edge
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // A zero rectangle at the origin still pulls the union to the origin.
    const Rect u = Rect::ZERO.unionWithRect(Rect(5, 5, 2, 2));
    EXPECT_EQ(u, Rect(0, 0, 7, 7));
    Rect m(5, 5, 2, 2);
    m.merge(Rect(-1, 6, 1, 10));
    // The merged rectangle spans x from -1 to 7 and y from 5 to 16, which gives width 8 and height
    // 11.
    EXPECT_EQ(m, Rect(-1, 5, 8, 11));
}

TEST(AffineTransformTest, ConcatInvertAndRects) {
    // Node rotated 90 degrees clockwise: a = cos, b = -sin, c = sin, d = cos.
    const AffineTransform rot = AffineTransformMake(0, -1, 1, 0, 0, 0);
    const Vec2 p = PointApplyAffineTransform({1, 0}, rot);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, -1);
    const AffineTransform move = AffineTransformMake(1, 0, 0, 1, 10, 0);
    // The first argument is applied first, the opposite of the matrix product above: (1,0) turns
    // to (0,-1) and then moves to (10,-1).
    const Vec2 q = PointApplyAffineTransform({1, 0}, AffineTransformConcat(rot, move));  // rot, then move
    EXPECT_FLOAT_EQ(q.x, 10);
    EXPECT_FLOAT_EQ(q.y, -1);
    const AffineTransform both = AffineTransformConcat(rot, move);
    const Vec2 back = PointApplyAffineTransform(q, AffineTransformInvert(both));
    EXPECT_NEAR(back.x, 1, kEps);
    EXPECT_NEAR(back.y, 0, kEps);
    // The result is the upright box around the turned corners: (2,0) goes to (0,-2) and (0,1) to
    // (1,0).
    EXPECT_EQ(RectApplyAffineTransform(Rect(0, 0, 2, 1), rot), Rect(0, -2, 1, 2));
}

TEST(GeometryTest, BoxesRaysAndFrustum) {
    AABB box;
    EXPECT_TRUE(box.isEmpty());
    const Vec3 pts[] = {{-1, -1, -1}, {1, 2, 3}};
    box.updateMinMax(pts, 2);
    EXPECT_FALSE(box.isEmpty());
    expectVec3(box.getCenter(), 0, 0.5f, 1);

    Ray ray(Vec3(-10, 0, 0), Vec3(2, 0, 0));
    float dist = 0;
    ASSERT_TRUE(ray.intersects(box, &dist));
    // The distance is in world units, from x = -10 to the face at x = -1, although the direction
    // given has length 2; without normalising it the result would be 4.5.
    EXPECT_FLOAT_EQ(dist, 9.0f);
    EXPECT_FALSE(Ray(Vec3(-10, 5, 0), Vec3(1, 0, 0)).intersects(box));

    OBB obb(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
    Mat4 m;
    m.translate(5, 0, 0);
    m.rotateZ(kPi / 4);
    m.scale(2);
    obb.transform(m);
    expectVec3(obb._center, 5, 0, 0);
    // Extents are half sizes: 1 scaled by 2. The rotation does not enlarge them, since it goes
    // into the box's axes.
    expectVec3(obb._extents, 2, 2, 2);
    ASSERT_TRUE(Ray(Vec3(0, 0, 0), Vec3(1, 0, 0)).intersects(obb, &dist));
    EXPECT_NEAR(dist, 5 - 2 * std::sqrt(2.0f), 1e-4f);  // the rotated box's corner faces the ray

    const Plane ground(Vec3(0, 1, 0), Vec3(0, -2, 0));
    EXPECT_FLOAT_EQ(ground.dist(Vec3(0, 3, 0)), 5.0f);
    EXPECT_FLOAT_EQ(Ray(Vec3(0, 3, 0), Vec3(0, -1, 0)).dist(ground), 5.0f);
    // The distance to a plane is signed along the ray: negative means that the plane lies behind
    // its start.
    EXPECT_FLOAT_EQ(Ray(Vec3(0, 3, 0), Vec3(0, 1, 0)).dist(ground), -5.0f);

    Mat4 proj, view;
    Mat4::createPerspective(60, 1, 1, 100, &proj);
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &view);
    Frustum f(proj * view);
    EXPECT_FALSE(f.isOutOfFrustum(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1))));
    EXPECT_TRUE(f.isOutOfFrustum(AABB(Vec3(-1, -1, 20), Vec3(1, 1, 30))));  // behind the camera
    // At a depth of 9 to 11 units the view is at most about 6.4 wide to either side (11 * tan 30
    // degrees), so a box starting at x = 50 is outside.
    EXPECT_TRUE(f.isOutOfFrustum(AABB(Vec3(50, -1, -1), Vec3(60, 1, 1))));
}
