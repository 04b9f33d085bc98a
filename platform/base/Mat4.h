#pragma once
// 4x4 float matrix, column-major: m[c * 4 + r] is row r of column c, the translation sits in
// m[12..14]. Column vectors: A * B applies B first. The mutators (translate, rotate*, scale)
// post-multiply: M := M * T. Angles are radians, counter-clockwise.
#include "base/Quaternion.h"
#include "base/Vec3.h"
#include "base/Vec4.h"

namespace fw {

struct Mat4 {
    float m[16];

    // Identity.
    Mat4();
    explicit Mat4(const float* columnMajor);

    void set(const float* columnMajor);
    void setIdentity();
    void setZero();
    bool isIdentity() const;

    Mat4 operator*(const Mat4& b) const;
    Mat4& operator*=(const Mat4& b) { multiply(b); return *this; }
    Vec4 operator*(const Vec4& v) const;
    bool operator==(const Mat4& b) const;
    bool operator!=(const Mat4& b) const { return !(*this == b); }

    // this := this * b.
    void multiply(const Mat4& b);
    void multiply(float scalar);
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst);

    void translate(float x, float y, float z);
    void translate(const Vec3& t) { translate(t.x, t.y, t.z); }
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float s) { scale(s, s, s); }
    void scale(float x, float y, float z);
    void scale(const Vec3& s) { scale(s.x, s.y, s.z); }

    static void createTranslation(const Vec3& t, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);
    static void createScale(const Vec3& s, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotation(const Quaternion& q, Mat4* dst);
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    // View matrix of a camera at eye looking at target.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // GL clip space (z -1..1); fieldOfView in degrees, near and far plane distances along -z.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                            float zFar, Mat4* dst);

    float determinant() const;
    // False (and unchanged) when the matrix is singular.
    bool inverse();
    Mat4 getInversed() const;
    void transpose();
    Mat4 getTransposed() const;

    // As a point (w = 1, no perspective divide).
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    // As a direction (w = 0: no translation).
    void transformVector(Vec3* v) const { transformVector(v->x, v->y, v->z, 0.0f, v); }
    void transformVector(const Vec3& v, Vec3* dst) const { transformVector(v.x, v.y, v.z, 0.0f, dst); }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* v) const { transformVector(*v, v); }
    void transformVector(const Vec4& v, Vec4* dst) const;

    // Splits into scale, rotation and translation; any output may be null. The rotation needs a
    // non-zero scale on every axis; false when that fails. A negative determinant shows as a
    // negative z scale.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;
    void getRightVector(Vec3* dst) const;     // column 0
    void getLeftVector(Vec3* dst) const;      // -column 0
    void getUpVector(Vec3* dst) const;        // column 1
    void getDownVector(Vec3* dst) const;      // -column 1
    void getBackVector(Vec3* dst) const;      // column 2
    void getForwardVector(Vec3* dst) const;   // -column 2

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

}  // namespace fw
