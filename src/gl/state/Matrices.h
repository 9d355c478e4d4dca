#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

// The sequence of the three axis rotations, written as the factors of the matrix product
// from left to right (the order in which they are applied to the GL matrix stack).
enum RotationOrder : std::int32_t { XYZ = 0, ZXY = 1, YZX = 2, XZY = 3, ZYX = 4, YXZ = 5 };

// The order with the reverse sequence; any other value comes back unchanged.
KRV_GL_EXPORT RotationOrder ReverseRotationOrder(RotationOrder order);

struct m44f;

// A 3x3 float matrix of three rows; m[i][j] is component j of row i.
struct KRV_GL_EXPORT m33f {
  m33f() = default;
  m33f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
       float m22);
  explicit m33f(const m44f& m);

  p3f& operator[](int i) { return rows[i]; }
  const p3f& operator[](int i) const { return rows[i]; }

  m33f operator*(const m33f& b) const;
  void transform3f(const float* in, float* out) const;
  // Gauss-Jordan elimination; a singular matrix comes back unchanged.
  m33f inverse() const;

  // The rotation of Euler angles in degrees for an order; the identity for an unknown order.
  static m33f angle(const p3f& euler, RotationOrder order);
  // The Euler angles in degrees that rebuild this rotation for the order and lie closest to
  // the reference.
  p3f to_closest_euler(const p3f& reference, RotationOrder order) const;

  p3f rows[3] = {p3f(1, 0, 0), p3f(0, 1, 0), p3f(0, 0, 1)};
};

// A 4x4 float matrix of four rows, followed by the 16 floats handed to GL: row i of the matrix
// is column i of the GL matrix.
struct KRV_GL_EXPORT m44f {
  m44f() = default;

  p4f& operator[](int i) { return rows[i]; }
  const p4f& operator[](int i) const { return rows[i]; }

  // Only the upper-left 3x3 of the right operand takes part (see the source).
  m44f operator*(const m33f& b) const;
  m44f operator*(const m44f& b) const;
  void transform3f(const float* in, float* out) const;
  // Gauss-Jordan elimination; a pivot not above 1e-9 in magnitude is taken as +-1e-9.
  m44f inverse() const;

  // Copies the rows into the buffer and answers it, for GL.
  const float* FillBuffer();

  p4f rows[4] = {p4f(1, 0, 0, 0), p4f(0, 1, 0, 0), p4f(0, 0, 1, 0), p4f(0, 0, 0, 1)};
  float buffer[16] = {};
};

// A double GL matrix in column-major order (row r, column c is entry 4c + r) with its mode.
class KRV_GL_EXPORT Matrix {
 public:
  // With identity the entries are the identity; otherwise they are zero. The mode is left
  // to the subclasses.
  constexpr explicit Matrix(bool identity = true) : m{} {
    if (identity) m[0] = m[5] = m[10] = m[15] = 1.0;
  }

  p3f operator*(const p3f& v) const;  // divides by w
  p4f operator*(const p4f& v) const;
  // Multiplies the current GL matrix by this one.
  void Multiply() const;

  std::uint32_t mode = 0;
  double m[16];
};

}  // namespace OGL_KRV6_AE
