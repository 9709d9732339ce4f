/*
 * Builds, combines, inverts and applies 4x4 transforms. The builders and the product address
 * entries as (row, column), while Inverse and the vector methods index the column-major array
 * directly, so m[12], m[13] and m[14] hold the translation. Each operation returns a new value and
 * leaves its operands alone. A product applies its right operand first, so a chain reads from
 * right to left: projection * view * model.
 */
#include "engine/core/Matrix4.h"

#include <cmath>

namespace eng {

// Expands the quaternion into a rotation matrix and scales each column by one component of s,
// which makes the scale act before the rotation. r must be of unit length, as it is not normalised
// here. For 90 degrees about y, y and w are both about 0.7071, so yy and wy are 0.5: the first
// column becomes (0, 0, -s.x) and +x turns to -z.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4 o;
    float x = r.x, y = r.y, z = r.z, w = r.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x,
          wy = w * y, wz = w * z;
    o(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    o(1, 0) = (2 * (xy + wz)) * s.x;
    o(2, 0) = (2 * (xz - wy)) * s.x;
    o(3, 0) = 0;
    o(0, 1) = (2 * (xy - wz)) * s.y;
    o(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    o(2, 1) = (2 * (yz + wx)) * s.y;
    o(3, 1) = 0;
    o(0, 2) = (2 * (xz + wy)) * s.z;
    o(1, 2) = (2 * (yz - wx)) * s.z;
    o(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    o(3, 2) = 0;
    o(0, 3) = t.x;
    o(1, 3) = t.y;
    o(2, 3) = t.z;
    o(3, 3) = 1;
    return o;
}

Matrix4 Matrix4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    Matrix4 o;
    // A new matrix is the identity; left in place, its 1 at (3, 3) would be added to the w that
    // the perspective divide uses.
    o.m.fill(0);
    // The cotangent of half the vertical angle: 90 degrees gives 1, and an aspect of 2 then gives
    // 0.5 for x.
    float f = 1.0f / std::tan(fovDeg * Scalar::Deg2Rad * 0.5f);
    o(0, 0) = f / aspect;
    o(1, 1) = f;
    // Camera looks along +z; map z in [near, far] to [-1, 1].
    o(2, 2) = (zFar + zNear) / (zFar - zNear);
    // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives -1 over w = 1, and z = 3 gives
    // 3 over w = 3, so the ends land on -1 and 1.
    o(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies the view depth z into w, so the later divide shrinks distant points.
    o(3, 2) = 1.0f;
    return o;
}

// Each axis is scaled and shifted on its own: l = 0 and r = 10 give 0.2 and -1, taking 0 to -1 and
// 10 to 1. The entries not set here keep their identity values, so w stays 1. Opposite bounds must
// differ, as their difference is a divisor.
Matrix4 Matrix4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4 o;
    o(0, 0) = 2 / (r - l);
    o(1, 1) = 2 / (t - b);
    o(2, 2) = 2 / (f - n);
    o(0, 3) = -(r + l) / (r - l);
    o(1, 3) = -(t + b) / (t - b);
    o(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(r, k) * b(k, c);
            o(r, c) = s;
        }
    return o;
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 o;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) o(r, c) = (*this)(c, r);
    return o;
}

// Fills inv with the adjugate (the transposed cofactors), then divides it by the determinant. This
// handles projections as well as affine matrices.
Matrix4 Matrix4::Inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of the matrix, reusing the cofactors already in the first row
    // of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The threshold is absolute, so very small scales count as singular too: a uniform scale of
    // 1e-7 has a determinant of 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    Matrix4 o;
    for (int i = 0; i < 16; ++i) o.m[i] = inv[i] / det;
    return o;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // For a TRS matrix w is 1 and the divide changes nothing. After Perspective w is the view
    // depth, and a point at depth 0 comes back undivided.
    return w != 0 ? r / w : r;
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column but keeps the scale, so a direction's length can change.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Lengths carry no sign, so a scale of -2 reads back as 2.
Vector3 Matrix4::LossyScale() const {
    return {Vector3{m[0], m[1], m[2]}.Magnitude(), Vector3{m[4], m[5], m[6]}.Magnitude(),
            Vector3{m[8], m[9], m[10]}.Magnitude()};
}

}  // namespace eng
