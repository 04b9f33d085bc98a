/*
 * Implements rotations as quaternions (x, y, z, w) with w the scalar part: products, inversion,
 * conversion from and to axis and angle, conversion from a matrix, and blending. Products apply
 * the right operand first, as Mat4 does. Rotating a vector, converting and slerp assume or create
 * unit length, while multiply and lerp leave the length as it comes out.
 */
#include "base/Quaternion.h"

#include <cmath>

#include "base/Mat4.h"

namespace fw {

Quaternion::Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

const Quaternion& Quaternion::identity() {
    // Built on the first call, so it can be used while other static objects are still being set
    // up.
    static const Quaternion q(0.0f, 0.0f, 0.0f, 1.0f);
    return q;
}

const Quaternion& Quaternion::zero() {
    static const Quaternion q(0.0f, 0.0f, 0.0f, 0.0f);
    return q;
}

void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
    // All four results are computed before dst is written, so dst may be q1 or q2.
    const float nx = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
    const float ny = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
    const float nz = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
    const float nw = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
    dst->set(nx, ny, nz, nw);
}

void Quaternion::multiply(const Quaternion& q) { multiply(*this, q, this); }

Quaternion Quaternion::operator*(const Quaternion& q) const {
    Quaternion r;
    multiply(*this, q, &r);
    return r;
}

Vec3 Quaternion::operator*(const Vec3& v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u the vector part; exact for unit quaternions.
    const Vec3 u(x, y, z);
    // For a quarter turn about z and v = (1, 0, 0), uv is (0, 0.7071, 0) and uuv is (-0.5, 0, 0),
    // which gives (0, 1, 0).
    const Vec3 uv = u.cross(v);
    const Vec3 uuv = u.cross(uv);
    return v + (uv * w + uuv) * 2.0f;
}

bool Quaternion::inverse() {
    const float n = x * x + y * y + z * z + w * w;
    // A zero quaternion has no inverse and stays as it is.
    if (n == 0.0f) return false;
    if (n == 1.0f) {
        conjugate();
        return true;
    }
    // The conjugate over the squared length: (0, 0, 0, 2) becomes (0, 0, 0, 0.5).
    const float inv = 1.0f / n;
    set(-x * inv, -y * inv, -z * inv, w * inv);
    return true;
}

Quaternion Quaternion::getInversed() const {
    Quaternion q(*this);
    q.inverse();
    return q;
}

void Quaternion::normalize() {
    const float n = x * x + y * y + z * z + w * w;
    // Zero is left as zero instead of being divided by its length.
    if (n == 0.0f || n == 1.0f) return;
    const float inv = 1.0f / std::sqrt(n);
    x *= inv;
    y *= inv;
    z *= inv;
    w *= inv;
}

Quaternion Quaternion::getNormalized() const {
    Quaternion q(*this);
    q.normalize();
    return q;
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    Quaternion q = getNormalized();
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (axis) {
        *axis = s > 0.0f ? Vec3(q.x / s, q.y / s, q.z / s) : Vec3::UNIT_X;
    }
    // s is not negative, so the angle lies between 0 and 2 pi.
    return 2.0f * std::atan2(s, q.w);
}

void Quaternion::createFromRotationMatrix(const Mat4& mat, Quaternion* dst) {
    // m[c * 4 + r]: element of row r, column c.
    const float* m = mat.m;
    // For a pure rotation the trace is 4w^2 - 1. Each branch divides by a component that is well
    // away from 0: w here, otherwise the largest of x, y and z. A half turn about x has trace -1
    // and takes the second branch, where s = 4 and x = 1.
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        dst->set((m[6] - m[9]) * s, (m[8] - m[2]) * s, (m[1] - m[4]) * s, 0.25f / s);
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const float s = 2.0f * std::sqrt(1.0f + m[0] - m[5] - m[10]);
        dst->set(0.25f * s, (m[4] + m[1]) / s, (m[8] + m[2]) / s, (m[6] - m[9]) / s);
    } else if (m[5] > m[10]) {
        const float s = 2.0f * std::sqrt(1.0f + m[5] - m[0] - m[10]);
        dst->set((m[4] + m[1]) / s, 0.25f * s, (m[9] + m[6]) / s, (m[8] - m[2]) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m[10] - m[0] - m[5]);
        dst->set((m[8] + m[2]) / s, (m[9] + m[6]) / s, 0.25f * s, (m[1] - m[4]) / s);
    }
}

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    const Vec3 n = axis.getNormalized();
    dst->set(n.x * s, n.y * s, n.z * s, std::cos(half));
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    // Plain blend without normalising: halfway from identity to a half turn about z is (0, 0, 0.5,
    // 0.5), of length 0.7071.
    const float a = 1.0f - t;
    dst->set(a * q1.x + t * q2.x, a * q1.y + t * q2.y, a * q1.z + t * q2.z, a * q1.w + t * q2.w);
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    float cosTheta = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    Quaternion end = q2;
    // q and -q are the same rotation; flipping the end takes the shorter way round.
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        end.set(-q2.x, -q2.y, -q2.z, -q2.w);
    }
    float a = 1.0f - t;
    float b = t;
    // Nearly equal rotations: sin(theta) ~ 0, fall back to a normalised lerp.
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(cosTheta);
        const float invSin = 1.0f / std::sin(theta);
        // For theta = 90 degrees and t = 0.5 both weights are 0.7071, which keeps unit length.
        a = std::sin((1.0f - t) * theta) * invSin;
        b = std::sin(t * theta) * invSin;
    }
    dst->set(a * q1.x + b * end.x, a * q1.y + b * end.y, a * q1.z + b * end.z, a * q1.w + b * end.w);
    if (cosTheta >= 0.9995f) dst->normalize();
}

}  // namespace fw
