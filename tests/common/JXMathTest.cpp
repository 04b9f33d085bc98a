/*
 * Checks the Euler, angle, look-at, matrix decomposition, up vector and easing helpers against
 * rotations built from an axis and an angle and against values worked out by hand. The Euler
 * helpers take degrees while Quaternion takes radians, so about converts between them. Rotations
 * are compared as a whole and vectors axis by axis, and the same list of angles feeds both Euler
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "JXMath.h"

using fw::Mat4;
using fw::Quaternion;
using fw::Vec3;

namespace {

// Rotation by degrees about one axis.
Quaternion about(const Vec3& axis, float degrees) { return Quaternion(axis, degrees * kDegreesToRadians); }

// Same rotation: q and -q both count.
void expectSameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    // For unit quaternions this is the cosine of half the angle between them, so 1 means equal.
    // The default tolerance of 1e-5 lets through about half a degree.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    EXPECT_NEAR(d, 1.0f, tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                    << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

void expectNearMath(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// For the round trip, y is the middle turn and stays within 90 degrees either way. A larger y
// could come back as a different triple for the same rotation and fail the comparison.
const Vec3 kAngles[] = {
    {10, 20, 30}, {0, 0, 0}, {90, 0, 0}, {0, 0, 90}, {-45, 30, 170},
    {135, -60, -120}, {-170, 89, 5}, {30, -89, -30}, {179, 10, -179}, {0.5f, -0.25f, 0.125f},
};

}  // namespace

TEST(QuaternionEuler, ToEulerInvertsFromEulerNegZ) {
    for (const Vec3& e : kAngles) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        // Near y = +-90 degrees x and z share an axis; the tolerance widens there.
        const float tolerance = std::fabs(e.y) > 80.0f ? 0.05f : 2e-3f;
        expectNearMath(quaternionToEuler(quaternionFromEulerNegZ(e)), e, tolerance);
        expectNearMath(quaternionToEuler(quaternionFromEulerNegZ(e.x, e.y, e.z)), e, tolerance);
    }
}

TEST(QuaternionEuler, AxisOrdersOfBothForms) {
    const Vec3 X = Vec3::UNIT_X, Y = Vec3::UNIT_Y, Z = Vec3::UNIT_Z;
    for (const Vec3& e : kAngles) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        // The two forms differ in axis order as well as in the sign of z: Y X Z here, Z Y X with z
        // negated below. Their angle triples are therefore not interchangeable.
        expectSameRotation(quaternionFromEuler(e), about(Y, e.y) * about(X, e.x) * about(Z, e.z));
        expectSameRotation(quaternionFromEuler(e.x, e.y, e.z), quaternionFromEuler(e));
        expectSameRotation(quaternionFromEulerNegZ(e), about(Z, -e.z) * about(Y, e.y) * about(X, e.x));
    }
}

TEST(QuaternionAngle, MeasuresTheRotationBetween) {
    const Quaternion q = quaternionFromEuler(10, 20, 30);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(quaternionAngle(q, negated), 0.0f, 1e-3f);
    EXPECT_NEAR(quaternionAngle(q, q), 0.0f, 1e-3f);
    // Multiplying on the right makes the relative rotation exactly this 40 degree turn, whatever q
    // is. The result is expected in radians.
    const Quaternion turned = q * about(Vec3::UNIT_Y, 40.0f);
    EXPECT_NEAR(quaternionAngle(q, turned), 40.0f * kDegreesToRadians, 1e-3f);
    // A dot product rounded past 1 must not give NaN.
    const Quaternion longer(0.0f, 0.0f, 0.0f, 1.0000001f);
    EXPECT_EQ(quaternionAngle(longer, longer), 0.0f);
}

TEST(QuaternionLookAt, LocalMinusZPointsFromAToB) {
    // The up vector needs neither unit length nor a right angle to the view: in the third case its
    // length is 2 and its dot product with b - a is 8.
    const struct {
        Vec3 a, b, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -5}, {0, 1, 0}},
        {{1, 2, 3}, {4, 2, 3}, {0, 1, 0}},
        {{0, 0, 0}, {-3, 4, 1}, {0, 2, 0}},
        {{5, 5, 5}, {5, 0, 5.1f}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = quaternionLookAt(c.a, c.b, c.up);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        expectNearMath(q * Vec3(0, 0, -1), (c.b - c.a).getNormalized(), 1e-5f);
        // The local y axis leans towards up and local x is perpendicular to it.
        EXPECT_GT((q * Vec3(0, 1, 0)).dot(c.up), 0.0f);
        EXPECT_NEAR((q * Vec3(1, 0, 0)).dot(c.up), 0.0f, 1e-5f);
    }
}

TEST(DecomposeTransform, SplitsScaledRotatedTranslatedMatrix) {
    const Quaternion rotation = quaternionFromEuler(25, -40, 70);
    const struct {
        Vec3 scale;
    } cases[] = {{{2, 3, 4}}, {{1, 1, 1}}, {{0.5f, 0.5f, 0.5f}}, {{1, 1, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << ", " << c.scale.y << ", " << c.scale.z);
        Mat4 m;
        // The order matters: the translation comes back as (7, -8, 9) only because it is applied
        // before the rotation and scale can alter it.
        m.translate(7, -8, 9);
        m.rotate(rotation);
        m.scale(c.scale);
        Vec3 t, s;
        Quaternion r;
        decomposeTransform(m, t, r, s);
        expectNearMath(t, Vec3(7, -8, 9), 1e-5f);
        if (c.scale.z < 0) {
            // A mirrored basis keeps a proper rotation and reports the mirror on every axis.
            expectNearMath(s, Vec3(-1, -1, -1), 1e-5f);
            // Scales (1, 1, -1) and (-1, -1, -1) both have a negative determinant, so either can
            // describe this matrix. With the second, r holds an extra half turn about local z and
            // no longer equals rotation, so the rebuilt matrices are compared instead.
            Mat4 rebuilt;
            rebuilt.rotate(r);
            rebuilt.scale(s);
            Mat4 original;
            original.rotate(rotation);
            original.scale(c.scale);
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt.m[i], original.m[i], 1e-5f);
        } else {
            expectNearMath(s, c.scale, 1e-5f);
            expectSameRotation(r, rotation);
        }
    }
}

TEST(DecomposeTransform, PureRotationKeepsUnitScale) {
    Mat4 m;
    Mat4::createRotation(quaternionFromEuler(10, 20, 30), &m);
    Vec3 t, s;
    Quaternion r;
    decomposeTransform(m, t, r, s);
    // Compared without tolerance: rounding in the rotated columns must not show up in the scale.
    EXPECT_EQ(s, Vec3(1, 1, 1));
    EXPECT_EQ(t, Vec3(0, 0, 0));
    expectSameRotation(r, quaternionFromEuler(10, 20, 30));
}

TEST(DecomposeTransform, ShearGoesIntoTheOrthonormalisedBasis) {
    Mat4 m;
    m.m[4] = 1.0f;  // column 1 = (1, 1, 0): x leans into y
    Vec3 t, s;
    Quaternion r;
    decomposeTransform(m, t, r, s);
    // Column 0 stays (1, 0, 0). Taking its share out of column 1 turns (1, 1, 0) into (0, 1, 0),
    // of length 1, so the y scale is 1 and not the square root of 2.
    expectNearMath(s, Vec3(1, 1, 1), 1e-6f);
    expectSameRotation(r, Quaternion());
}

TEST(BlendUpVector, MixesTheUpAxesWithoutTranslation) {
    Mat4 a;
    a.translate(10, 20, 30);
    Mat4 b;
    b.translate(-5, 0, 2);
    b.rotateZ(-90.0f * kDegreesToRadians);  // up axis turns to +x
    b.scale(2.0f);
    expectNearMath(blendUpVector(0.0f, a, b), Vec3(0, 1, 0), 1e-5f);
    expectNearMath(blendUpVector(1.0f, a, b), Vec3(2, 0, 0), 1e-5f);
    // The result is not normalised: 0.75 * (0, 1, 0) + 0.25 * (2, 0, 0) = (0.5, 0.75, 0), with the
    // scale of b still in it.
    expectNearMath(blendUpVector(0.25f, a, b), Vec3(0.5f, 0.75f, 0), 1e-5f);
}

TEST(EaseInOutQuad, EndsMidpointAndSymmetry) {
    EXPECT_EQ(easeInOutQuad(0.0f), 0.0f);
    EXPECT_EQ(easeInOutQuad(0.5f), 0.5f);
    EXPECT_EQ(easeInOutQuad(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(easeInOutQuad(0.25f), 0.125f);
    // The first half follows 2t², as in 2 * 0.0625 = 0.125 above; this symmetry ties the second
    // half to it.
    for (float t = 0.0f; t <= 0.5f; t += 0.05f) EXPECT_NEAR(easeInOutQuad(t) + easeInOutQuad(1.0f - t), 1.0f, 1e-6f);
}

TEST(DecomposeTransform, ZeroScaleShowsAsNaN) {
    // Callers test the x scale for NaN to recognise a collapsed transform.
    Mat4 m;
    m.translate(1, 2, 3);
    m.scale(0.0f, 1.0f, 1.0f);
    Vec3 t, s;
    Quaternion r;
    decomposeTransform(m, t, r, s);
    EXPECT_EQ(t, Vec3(1, 2, 3));
    // A zero x scale leaves column 0 with no length to normalise by. The NaN has to reach s.x;
    // replacing it with 0 would break that test in the callers.
    EXPECT_TRUE(std::isnan(s.x));
}
