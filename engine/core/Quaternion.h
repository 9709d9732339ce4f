#pragma once
// Unit quaternion rotations. Euler angles are degrees, applied z, then x, then y
// (R = Ry * Rx * Rz on column vectors); read back each in [0, 360).
#include "engine/core/Vector.h"

namespace eng {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation of angle degrees about axis (normalised here).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Rotation from Euler angles in degrees: z about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Local +z along forward, local +y as close to up as possible. Zero forward gives the
    /// identity; forward colinear with up gives the from-to rotation of +z onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// Shortest rotation taking from onto to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Normalised lerp, t clamped to [0, 1], along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations, degrees.
    static float Angle(Quaternion a, Quaternion b);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Quaternion& operator*=(Quaternion q) { return *this = *this * q; }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    /// Approximate: the same orientation within dot > 1 - 1e-6 (q and -q compare unequal).
    bool operator==(Quaternion q) const { return Dot(*this, q) > 1.0f - 1e-6f; }
    /// Exact component comparison.
    bool Equals(Quaternion q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
};

}  // namespace eng
