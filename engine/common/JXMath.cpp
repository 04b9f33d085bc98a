/*
 * Converts between Euler angles, quaternions and matrices, and offers small blending helpers.
 * Angles enter and leave the Euler functions in degrees, while quaternionAngle answers in radians.
 * Matrices are read and written by column, four floats apart, through basisMatrix and mathColumn.
 * There are two Euler conventions, and quaternionToEuler undoes just the NegZ one.
 */
#include "JXMath.h"

#include <algorithm>
#include <cmath>

using fw::Mat4;
using fw::Quaternion;
using fw::Vec3;

namespace {

// Tolerance of the shortcut that treats a transform's basis as already orthonormal.
constexpr float kOrthonormalTolerance = 1e-5f;

Mat4 basisMatrix(const Vec3& c0, const Vec3& c1, const Vec3& c2) {
    Mat4 m;
    m.m[0] = c0.x; m.m[1] = c0.y; m.m[2] = c0.z;
    m.m[4] = c1.x; m.m[5] = c1.y; m.m[6] = c1.z;
    m.m[8] = c2.x; m.m[9] = c2.y; m.m[10] = c2.z;
    return m;
}

Vec3 mathColumn(const Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

// The length comes from a double-precision square root; its reciprocal scales in single precision.
Vec3 scaledToUnit(const Vec3& v) {
    // v must not be zero, or the reciprocal is infinite.
    const float inverseLength = 1.0f / static_cast<float>(std::sqrt(static_cast<double>(v.lengthSquared())));
    return v * inverseLength;
}

// Transforming the point (0,1,0) adds the translation, which is taken off again. What remains is
// the second column, with its scale still in it.
Vec3 upAxis(const Mat4& m) {
    Vec3 up;
    m.transformPoint(Vec3(0.0f, 1.0f, 0.0f), &up);
    Vec3 translation;
    m.getTranslation(&translation);
    return up - translation;
}

}  // namespace

float quaternionAngle(const Quaternion& q1, const Quaternion& q2) {
    // Expects unit quaternions. Rounding can push the dot product slightly past 1, where acos
    // would give NaN.
    const float d = std::clamp(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w, -1.0f, 1.0f);
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to pi.
    // A dot product of 0.7071 gives about 1.5708, a quarter turn.
    return 2.0f * std::acos(std::fabs(d));
}

Quaternion quaternionFromEuler(float x, float y, float z) {
    const float hx = x * kDegreesToRadians * 0.5f;
    const float hy = y * kDegreesToRadians * 0.5f;
    const float hz = z * kDegreesToRadians * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // The product qy * qx * qz of the three half-angle quaternions: the turn about z acts first,
    // then x, then y.
    return {sx * cy * cz + cx * sy * sz,
            cx * sy * cz - sx * cy * sz,
            cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion quaternionFromEuler(const Vec3& degrees) { return quaternionFromEuler(degrees.x, degrees.y, degrees.z); }

Quaternion quaternionFromEulerNegZ(float x, float y, float z) {
    const float hx = x * 0.5f * kDegreesToRadians;
    const float hy = y * 0.5f * kDegreesToRadians;
    const float hz = -(z * 0.5f * kDegreesToRadians);
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // The product qz * qy * qx with z negated: x acts first, then y, then z. The order differs
    // from quaternionFromEuler, so negating z there does not give the same result in general.
    return {sx * cy * cz - cx * sy * sz,
            cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion quaternionFromEulerNegZ(const Vec3& degrees) {
    return quaternionFromEulerNegZ(degrees.x, degrees.y, degrees.z);
}

// Inverse of quaternionFromEulerNegZ for unit quaternions. (0, 0, 90) becomes z = -0.7071, w =
// 0.7071 there and reads back as 90 here; the quaternion quaternionFromEuler makes of it reads
// back as -90. The y angle stays within -90 to 90, so larger ones return as an equivalent triple.
Vec3 quaternionToEuler(const Quaternion& q) {
    const float ex = std::atan2(2.0f * (q.y * q.z + q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float ey = std::asin(std::clamp(2.0f * (q.w * q.y - q.z * q.x), -1.0f, 1.0f));
    const float ez = -std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return {ex * kRadiansToDegrees, ey * kRadiansToDegrees, ez * kRadiansToDegrees};
}

Quaternion quaternionLookAt(const Vec3& a, const Vec3& b, const Vec3& up) {
    // The z axis points from b to a, so the negative z axis faces b. a and b must differ and up
    // must not be parallel to their line, or the axes do not form a rotation.
    const Vec3 zAxis = (a - b).getNormalized();
    const Vec3 xAxis = up.getNormalized().cross(zAxis).getNormalized();
    const Vec3 yAxis = zAxis.cross(xAxis).getNormalized();
    Quaternion q;
    Quaternion::createFromRotationMatrix(basisMatrix(xAxis, yAxis, zAxis), &q);
    q.normalize();
    return q;
}

void decomposeTransform(const Mat4& m, Vec3& translation, Quaternion& rotation, Vec3& scale) {
    translation = Vec3(m.m[12], m.m[13], m.m[14]);
    const Vec3 c0 = mathColumn(m, 0);
    const Vec3 c1 = mathColumn(m, 1);
    const Vec3 c2 = mathColumn(m, 2);

    // Unit columns with a determinant of 1 can only be a pure rotation. A mirrored basis has
    // determinant -1 and takes the long way below.
    const bool orthonormal = std::fabs(m.determinant() - 1.0f) <= kOrthonormalTolerance &&
                             std::fabs(c0.lengthSquared() - 1.0f) <= kOrthonormalTolerance &&
                             std::fabs(c1.lengthSquared() - 1.0f) <= kOrthonormalTolerance &&
                             std::fabs(c2.lengthSquared() - 1.0f) <= kOrthonormalTolerance;
    if (orthonormal) {
        scale = Vec3(1.0f, 1.0f, 1.0f);
        Quaternion::createFromRotationMatrix(m, &rotation);
        return;
    }

    // Gram-Schmidt on the input columns: what each column loses to the axes before it is shear.
    Vec3 u = scaledToUnit(c0);
    Vec3 v = scaledToUnit(c1 - u * c1.dot(u));
    Vec3 w = scaledToUnit(c2 - u * c2.dot(u) - v * c2.dot(v));
    // A left-handed basis cannot be a rotation, so all three axes flip and the scales below turn
    // negative. Columns (-1,0,0), (0,1,0), (0,0,1) give scale (-1,-1,-1) and a half turn about x.
    if (u.dot(v.cross(w)) < 0.0f) {
        u = -u;
        v = -v;
        w = -w;
    }
    // Measured against the input columns, so the shear removed above is lost and the parts do not
    // rebuild a sheared matrix.
    scale = Vec3(u.dot(c0), v.dot(c1), w.dot(c2));
    Quaternion::createFromRotationMatrix(basisMatrix(u, v, w), &rotation);
}

// The result is not normalized: unequal scales weight the blend, and opposite up axes cancel to
// zero at t = 0.5.
Vec3 blendUpVector(float t, const Mat4& m1, const Mat4& m2) {
    return upAxis(m1) * (1.0f - t) + upAxis(m2) * t;
}

float easeInOutQuad(float t) {
    const float x = 2.0f * t;
    if (x < 1.0f) return 0.5f * x * x;
    // The second half mirrors the first and meets it at 0.5: t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875. t is not clamped, and past 1 the curve falls again.
    const float y = x - 1.0f;
    return -0.5f * ((y - 2.0f) * y - 1.0f);
}
