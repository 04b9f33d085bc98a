/*
 * Builds, combines, inverts and takes apart 4x4 transforms. The create functions write a complete
 * matrix into dst; translate, rotate and scale build such a matrix and post-multiply it onto the
 * current one, so the latest call acts first on a point. The determinant and the inverse share one
 * set of 2x2 minors. Decomposing reads scale and rotation from the first three columns and hands
 * the scale-free rest to Quaternion; the scale and rotation getters go through it.
 */
#include "base/Mat4.h"

#include <cmath>
#include <cstring>

namespace fw {
namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kZero[16] = {};
constexpr float kDegToRad = 0.017453292f;

}  // namespace

const Mat4 Mat4::IDENTITY(kIdentity);
const Mat4 Mat4::ZERO(kZero);

Mat4::Mat4() { setIdentity(); }

Mat4::Mat4(const float* columnMajor) { set(columnMajor); }

// Copies 16 floats, so the pointer must cover a whole matrix.
void Mat4::set(const float* columnMajor) { std::memcpy(m, columnMajor, sizeof(m)); }

void Mat4::setIdentity() { std::memcpy(m, kIdentity, sizeof(m)); }

void Mat4::setZero() { std::memset(m, 0, sizeof(m)); }

// Compares bytes: an entry of -0.0 makes this false, while operator== treats it as equal to 0.
bool Mat4::isIdentity() const { return std::memcmp(m, kIdentity, sizeof(m)) == 0; }

bool Mat4::operator==(const Mat4& b) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != b.m[i]) return false;
    }
    return true;
}

void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* dst) {
    // Collected in a local array because dst may be a or b: the member multiply passes this as
    // both a and dst.
    float r[16];
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            // Row of a times column c of b. With a moving x by 5 and b scaling by 2, r[0] is 2 and
            // r[12] is 5, so x = 1 goes to 7: scaled first, then moved.
            r[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                             a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    dst->set(r);
}

void Mat4::multiply(const Mat4& b) { multiply(*this, b, this); }

void Mat4::multiply(float scalar) {
    // Touches all 16 entries, the last row included, so m[15] changes too; scale() instead leaves
    // the translation column alone.
    for (float& v : m) v *= scalar;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    multiply(*this, b, &r);
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    Vec4 r;
    transformVector(v, &r);
    return r;
}

void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(t);
}

void Mat4::rotate(const Quaternion& q) {
    Mat4 r;
    createRotation(q, &r);
    multiply(r);
}

void Mat4::rotate(const Vec3& axis, float angle) {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(r);
}

void Mat4::rotateX(float angle) {
    Mat4 r;
    createRotationX(angle, &r);
    multiply(r);
}

void Mat4::rotateY(float angle) {
    Mat4 r;
    createRotationY(angle, &r);
    multiply(r);
}

void Mat4::rotateZ(float angle) {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(r);
}

void Mat4::scale(float x, float y, float z) {
    Mat4 s;
    createScale(x, y, z, &s);
    multiply(s);
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst) { createTranslation(t.x, t.y, t.z, dst); }

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::createScale(const Vec3& s, Mat4* dst) { createScale(s.x, s.y, s.z, dst); }

void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float* m = dst->m;
    // Holds for a unit quaternion only. A quarter turn about z, (0, 0, 0.7071, 0.7071), has zz =
    // wz = 0.5, which gives m[0] = 0, m[1] = 1, m[4] = -1 and m[5] = 0: the x axis turns to y.
    m[0] = 1.0f - 2.0f * (yy + zz);
    m[1] = 2.0f * (xy + wz);
    m[2] = 2.0f * (xz - wy);
    m[3] = 0.0f;
    m[4] = 2.0f * (xy - wz);
    m[5] = 1.0f - 2.0f * (xx + zz);
    m[6] = 2.0f * (yz + wx);
    m[7] = 0.0f;
    m[8] = 2.0f * (xz + wy);
    m[9] = 2.0f * (yz - wx);
    m[10] = 1.0f - 2.0f * (xx + yy);
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    const Vec3 n = axis.getNormalized();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    float* m = dst->m;
    // Axis-angle (Rodrigues) form: c on the diagonal, t times the products of the axis components,
    // and s times the cross-product terms. It needs the unit axis n. All 16 entries are written,
    // so the old content of dst does not matter.
    m[0] = t * n.x * n.x + c;
    m[1] = t * n.x * n.y + s * n.z;
    m[2] = t * n.x * n.z - s * n.y;
    m[3] = 0.0f;
    m[4] = t * n.x * n.y - s * n.z;
    m[5] = t * n.y * n.y + c;
    m[6] = t * n.y * n.z + s * n.x;
    m[7] = 0.0f;
    m[8] = t * n.x * n.z + s * n.y;
    m[9] = t * n.y * n.z - s * n.x;
    m[10] = t * n.z * n.z + c;
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void Mat4::createRotationX(float angle, Mat4* dst) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Only four entries are set below, so the rest must be reset to identity first.
    dst->setIdentity();
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst) {
    const float c = std::cos(angle), s = std::sin(angle);
    dst->setIdentity();
    dst->m[0] = c;
    // The minus sits in column 0 here, unlike the X and Z versions, because a positive turn about
    // y carries z towards x: at 90 degrees x goes to -z.
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    const float c = std::cos(angle), s = std::sin(angle);
    dst->setIdentity();
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    // Points from the target back to the eye, since the camera looks along its own -z. eye and
    // target must differ, and up must not be parallel to the view direction, or the cross product
    // below has no direction.
    const Vec3 zAxis = (eye - target).getNormalized();
    const Vec3 xAxis = up.getNormalized().cross(zAxis).getNormalized();
    const Vec3 yAxis = zAxis.cross(xAxis).getNormalized();
    float* m = dst->m;
    // The axes go in as rows, the transpose of the camera's rotation and therefore its inverse.
    m[0] = xAxis.x;
    m[1] = yAxis.x;
    m[2] = zAxis.x;
    m[3] = 0.0f;
    m[4] = xAxis.y;
    m[5] = yAxis.y;
    m[6] = zAxis.y;
    m[7] = 0.0f;
    m[8] = xAxis.z;
    m[9] = yAxis.z;
    m[10] = zAxis.z;
    m[11] = 0.0f;
    // Moves the eye to the origin. With eye (0, 0, 5), target (0, 0, 0) and up along y, m[14] is
    // -5, so the target lands 5 units ahead at z = -5.
    m[12] = -xAxis.dot(eye);
    m[13] = -yAxis.dot(eye);
    m[14] = -zAxis.dot(eye);
    m[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst) {
    // Cotangent of half the vertical angle: 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
    const float depth = zNear - zFar;
    dst->setZero();
    dst->m[0] = f / aspectRatio;
    dst->m[5] = f;
    // Together with m[14] this maps -zNear to -1 and -zFar to 1 after the divide by w = -z. For
    // planes 1 and 3, m[10] = -2 and m[14] = -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
    dst->m[10] = (zFar + zNear) / depth;
    dst->m[11] = -1.0f;
    dst->m[14] = 2.0f * zFar * zNear / depth;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst) {
    createOrthographicOffCenter(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, zNear, zFar, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                       float zFar, Mat4* dst) {
    dst->setIdentity();
    // Each axis is scaled to a span of 2 and then shifted to centre on 0. For left 0 and right
    // 100, m[0] is 0.02 and m[12] is -1, so x = 0 goes to -1 and x = 100 to 1. Opposite bounds
    // must differ.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
}

namespace {

// The 2x2 minors of the column pairs (0,1) (a) and (2,3) (b), over which the determinant and the
// inverse are expanded (Laplace).
struct PairMinors {
    // Index 0 to 5 stands for the row pairs 01, 02, 03, 12, 13, 23. The determinant multiplies
    // each a by the b of the two remaining rows, hence a0 with b5.
    float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

PairMinors pairMinors(const float* m) {
    // The order must match the field order, as this is aggregate initialisation; inverse unpacks
    // the fields in the same order.
    return {m[0] * m[5] - m[1] * m[4],   m[0] * m[6] - m[2] * m[4],   m[0] * m[7] - m[3] * m[4],
            m[1] * m[6] - m[2] * m[5],   m[1] * m[7] - m[3] * m[5],   m[2] * m[7] - m[3] * m[6],
            m[8] * m[13] - m[9] * m[12], m[8] * m[14] - m[10] * m[12], m[8] * m[15] - m[11] * m[12],
            m[9] * m[14] - m[10] * m[13], m[9] * m[15] - m[11] * m[13], m[10] * m[15] - m[11] * m[14]};
}

}  // namespace

float Mat4::determinant() const { return pairMinors(m).determinant(); }

bool Mat4::inverse() {
    const PairMinors minors = pairMinors(m);
    const float det = minors.determinant();
    // Tested before the division so that 1 / det stays finite, and before any write so that a
    // refused matrix keeps its values.
    if (std::fabs(det) <= 2e-37f) return false;

    const auto& [a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5] = minors;
    // Every entry below still reads the old m, so the result is gathered here and copied back at
    // the end.
    float r[16];
    r[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    r[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    r[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    r[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    r[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    r[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    r[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    r[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    r[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    r[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    r[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    r[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    r[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    r[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    r[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    r[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;
    const float inv = 1.0f / det;
    for (int i = 0; i < 16; ++i) m[i] = r[i] * inv;
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    // The result of inverse is not passed on: for a singular matrix the caller gets an unchanged
    // copy.
    r.inverse();
    return r;
}

void Mat4::transpose() {
    for (int c = 0; c < 4; ++c) {
        // Starts past the diagonal so that each pair is swapped once; a full loop would swap
        // everything back.
        for (int row = c + 1; row < 4; ++row) {
            const float t = m[c * 4 + row];
            m[c * 4 + row] = m[row * 4 + c];
            m[row * 4 + c] = t;
        }
    }
}

Mat4 Mat4::getTransposed() const {
    Mat4 r(*this);
    r.transpose();
    return r;
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    // The inputs are values, so dst may be the vector they came from. The resulting w is not
    // computed.
    dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12],
             x * m[1] + y * m[5] + z * m[9] + w * m[13],
             x * m[2] + y * m[6] + z * m[10] + w * m[14]);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    // Built in full before the write because v and *dst may be the same object.
    const Vec4 r(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
                 v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
                 v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
                 v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    *dst = r;
}

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) getTranslation(translation);
    if (!scale && !rotation) return true;

    const Vec3 c0(m[0], m[1], m[2]);
    const Vec3 c1(m[4], m[5], m[6]);
    const Vec3 c2(m[8], m[9], m[10]);
    float sx = c0.length();
    float sy = c1.length();
    float sz = c2.length();
    // Column lengths cannot show a mirror, so its sign is put on z. A scale of (-2, 3, 4) comes
    // back as (2, 3, -4), with a half turn about y as the rotation.
    if (determinant() < 0.0f) sz = -sz;
    if (scale) scale->set(sx, sy, sz);
    if (!rotation) return true;

    constexpr float kTiny = 1e-6f;
    // Dividing by a near-zero length would give no usable axis. Translation and scale have already
    // been written when this returns false.
    if (std::fabs(sx) < kTiny || std::fabs(sy) < kTiny || std::fabs(sz) < kTiny) return false;
    Mat4 r;
    // Dividing by the signed scale leaves unit columns without a mirror, which the quaternion
    // conversion relies on.
    const Vec3 x = c0 / sx;
    const Vec3 y = c1 / sy;
    const Vec3 z = c2 / sz;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    Quaternion::createFromRotationMatrix(r, rotation);
    return true;
}

void Mat4::getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }

bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }

void Mat4::getTranslation(Vec3* translation) const { translation->set(m[12], m[13], m[14]); }

void Mat4::getRightVector(Vec3* dst) const { dst->set(m[0], m[1], m[2]); }

void Mat4::getLeftVector(Vec3* dst) const { dst->set(-m[0], -m[1], -m[2]); }

void Mat4::getUpVector(Vec3* dst) const { dst->set(m[4], m[5], m[6]); }

void Mat4::getDownVector(Vec3* dst) const { dst->set(-m[4], -m[5], -m[6]); }

void Mat4::getBackVector(Vec3* dst) const { dst->set(m[8], m[9], m[10]); }

void Mat4::getForwardVector(Vec3* dst) const { dst->set(-m[8], -m[9], -m[10]); }

}  // namespace fw
