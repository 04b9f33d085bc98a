#pragma once
// Rotation and transform helpers shared by the scene runtime, the components and the scripts:
// Euler angles <-> quaternions, look-at rotations, the split of a transform into translation,
// rotation and scale, the blended up axis of two transforms and the quadratic ease curve; the
// saturating truncation of a number to an integer comes with it (JXTruncate.h).
// Euler angles are degrees; angles returned in radians say so.
#include "JXTruncate.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "base/Vec3.h"

#include <cmath>
#include <limits>

// Degrees to radians and back, in single precision.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Angle in radians between the rotations q1 and q2 (0 for a quaternion and its negation).
float quaternionAngle(const fw::Quaternion& q1, const fw::Quaternion& q2);

// The rotation qy(y) * qx(x) * qz(z): turned about z first, then x, then y.
fw::Quaternion quaternionFromEuler(float x, float y, float z);
fw::Quaternion quaternionFromEuler(const fw::Vec3& degrees);
// The rotation qz(-z) * qy(y) * qx(x), the z angle negated; quaternionToEuler inverts it.
fw::Quaternion quaternionFromEulerNegZ(float x, float y, float z);
fw::Quaternion quaternionFromEulerNegZ(const fw::Vec3& degrees);
// Euler angles in the form quaternionFromEulerNegZ takes; y lies in [-90, 90].
fw::Vec3 quaternionToEuler(const fw::Quaternion& q);

// Rotation whose local z axis points from b to a (local -z from a towards b), with its y axis
// in the plane of up and that direction.
fw::Quaternion quaternionLookAt(const fw::Vec3& a, const fw::Vec3& b, const fw::Vec3& up);

// Splits m into translation, rotation and scale. A basis with a negative determinant comes out
// with a negative scale on every axis. A zero basis column gives NaN in the scale.
void decomposeTransform(const fw::Mat4& m, fw::Vec3& translation, fw::Quaternion& rotation, fw::Vec3& scale);

// (1 - t) times m1's up axis plus t times m2's, each being the image of (0, 1, 0) less the
// transform's translation; not normalised.
fw::Vec3 blendUpVector(float t, const fw::Mat4& m1, const fw::Mat4& m2);

// Quadratic ease-in-out over t in [0, 1]: 0 at 0, 0.5 at 0.5, 1 at 1.
float easeInOutQuad(float t);
