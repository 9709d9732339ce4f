#pragma once
// 4x4 matrix, column-major storage (m[col*4 + row]), acting on column vectors.
#include <array>

#include "engine/core/Quaternion.h"

namespace eng {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    /// Translation * rotation * scale: scale first, then rotate, then translate.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4 Translate(Vector3 t) { return TRS(t, Quaternion::Identity(), Vector3::One()); }
    static Matrix4 Scale(Vector3 s) { return TRS({}, Quaternion::Identity(), s); }
    static Matrix4 Rotate(Quaternion r) { return TRS({}, r, Vector3::One()); }
    /// Left-handed perspective projection to OpenGL clip space; fov is vertical, degrees.
    static Matrix4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection of the box [l,r]x[b,t]x[n,f] to OpenGL clip space.
    static Matrix4 Ortho(float l, float r, float b, float t, float n, float f);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
    /// General inverse; the identity when singular.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
    Vector3 MultiplyPoint(Vector3 p) const;     // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine only
    Vector3 MultiplyVector(Vector3 v) const;    // no translation
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Lengths of the first three columns: exact only without skew.
    Vector3 LossyScale() const;
};

}  // namespace eng
