/*
 * Does the arithmetic of the float matrices m33f and m44f and of the double GL matrix. The float
 * types store rows and Matrix stores columns; FillBuffer lays out an m44f for GL. Vectors are
 * treated as columns throughout, but the product of an m44f puts its right operand on the left,
 * unlike that of m33f, so the two cannot be exchanged freely.
 */
#include "gl/state/Matrices.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace OGL_KRV6_AE {

namespace {

template <int N, class Row>
void SwapRows(Row* a, Row* b, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
}
}  // namespace

// Applying this twice gives the first order back. The inverse of a rotation has its three angles
// negated and this order: XYZ undoes as ZYX.
RotationOrder ReverseRotationOrder(RotationOrder order) {
  switch (order) {
    case XYZ: return ZYX;
    case ZYX: return XYZ;
    case ZXY: return YXZ;
    case YXZ: return ZXY;
    case YZX: return XZY;
    case XZY: return YZX;
  }
  return order;
}

p3f p3f::operator*(const m33f& m) const {
  return p3f(m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
             m[2][0] * x + m[2][1] * y + m[2][2] * z);
}

m33f::m33f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
           float m22)
    : rows{p3f(m00, m01, m02), p3f(m10, m11, m12), p3f(m20, m21, m22)} {}

m33f::m33f(const m44f& m)
    : rows{p3f(m[0].x, m[0].y, m[0].z), p3f(m[1].x, m[1].y, m[1].z), p3f(m[2].x, m[2].y, m[2].z)} {}

// The ordinary row-by-column product: applied to a vector, b acts first and this matrix second.
m33f m33f::operator*(const m33f& b) const {
  m33f r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = rows[i][0] * b[0][j] + rows[i][1] * b[1][j] + rows[i][2] * b[2][j];
  return r;
}

void m33f::transform3f(const float* in, float* out) const {
  // The input is read completely before anything is written, so in and out may be the same array.
  const float v0 = in[0], v1 = in[1], v2 = in[2];
  for (int i = 0; i < 3; ++i) out[i] = rows[i][0] * v0 + rows[i][1] * v1 + rows[i][2] * v2;
}

m33f m33f::inverse() const {
  m33f a = *this;
  m33f id;  // the identity, tags 0
  for (int c = 0; c < 3; ++c) {
    // The pivot search compares each later row with the row last exchanged into, which after
    // an exchange holds the previous pivot-row value.
    int k = c;
    for (int j = c + 1; j < 3; ++j) {
      if (std::fabs(a[j][c]) > std::fabs(a[k][c])) {
        SwapRows<3>(a.rows, id.rows, c, j);
        k = j;
      }
    }
    // The pivot is copied because the division below changes a[c][c] itself; f is copied for the
    // same reason when a row is reduced.
    const float pivot = a[c][c];
    // The unchanged matrix is the only sign of failure, and a caller cannot tell it from a matrix
    // that is its own inverse.
    if (pivot == 0.0f || std::isnan(pivot)) return *this;
    for (int j = 0; j < 3; ++j) {
      a[c][j] /= pivot;
      id[c][j] /= pivot;
    }
    for (int r = 0; r < 3; ++r) {
      if (r == c) continue;
      const float f = a[r][c];
      for (int j = 0; j < 3; ++j) {
        a[r][j] -= f * a[c][j];
        id[r][j] -= f * id[c][j];
      }
    }
  }
  for (auto& row : id.rows) row.tag = 0;
  return id;
}

namespace {
float& At(p4f& v, int j) { return j == 0 ? v.x : j == 1 ? v.y : j == 2 ? v.z : v.w; }
float At(const p4f& v, int j) { return j == 0 ? v.x : j == 1 ? v.y : j == 2 ? v.z : v.w; }

// The left operand's fourth column is multiplied too, so its translation is rotated. With row 0 of
// a holding w = 5 and b a quarter turn about z, the 5 moves to row 1. Starting from a copy of a
// keeps row 3 and the buffer.
m44f ProductWithUpperLeft(const m44f& a, const float (&b)[3][3]) {
  m44f r = a;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      At(r.rows[i], j) = b[i][0] * At(a.rows[0], j) + b[i][1] * At(a.rows[1], j) + b[i][2] * At(a.rows[2], j);
  return r;
}
}  // namespace

// Rows 0..2 of the result are the right operand's 3x3 times the left operand's first three rows;
// row 3 is the left operand's. The right operand's row 3 and column 3 do not take part.
m44f m44f::operator*(const m33f& b) const {
  const float u[3][3] = {{b[0][0], b[0][1], b[0][2]}, {b[1][0], b[1][1], b[1][2]}, {b[2][0], b[2][1], b[2][2]}};
  return ProductWithUpperLeft(*this, u);
}

m44f m44f::operator*(const m44f& b) const {
  const float u[3][3] = {{b[0].x, b[0].y, b[0].z}, {b[1].x, b[1].y, b[1].z}, {b[2].x, b[2].y, b[2].z}};
  return ProductWithUpperLeft(*this, u);
}

// Adds the translation in w but ignores row 3 and does not divide. The two arrays may be the same.
void m44f::transform3f(const float* in, float* out) const {
  const float v0 = in[0], v1 = in[1], v2 = in[2];
  for (int i = 0; i < 3; ++i) out[i] = rows[i].x * v0 + rows[i].y * v1 + rows[i].z * v2 + rows[i].w;
}

m44f m44f::inverse() const {
  m44f a = *this;
  m44f id;
  for (int c = 0; c < 4; ++c) {
    int k = c;
    for (int j = c + 1; j < 4; ++j) {
      if (std::fabs(At(a.rows[j], c)) > std::fabs(At(a.rows[k], c))) {
        SwapRows<4>(a.rows, id.rows, c, j);
        k = j;
      }
    }
    const float pivot = At(a.rows[c], c);
    // Written negated so that NaN counts as tiny as well. Unlike the 3x3 version, elimination goes
    // on, so a singular matrix yields very large entries instead of itself.
    const bool tiny = !(std::fabs(pivot) > 1e-9f);
    const float divisor = tiny ? 1e-9f : pivot;
    for (int j = 0; j < 4; ++j) {
      At(a.rows[c], j) /= divisor;
      At(id.rows[c], j) /= divisor;
      // The divisor is positive, so the sign is put right here: a pivot of -5e-10 becomes -0.5
      // after the division and 0.5 after the negation.
      if (tiny && pivot < 0.0f) {
        At(a.rows[c], j) = -At(a.rows[c], j);
        At(id.rows[c], j) = -At(id.rows[c], j);
      }
    }
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const float f = At(a.rows[r], c);
      for (int j = 0; j < 4; ++j) {
        At(a.rows[r], j) -= f * At(a.rows[c], j);
        At(id.rows[r], j) -= f * At(id.rows[c], j);
      }
    }
  }
  // Only the rows are replaced; the buffer is copied from this matrix and does not match the
  // inverse until FillBuffer is called.
  m44f result = *this;
  for (int i = 0; i < 4; ++i) result.rows[i] = id.rows[i];
  return result;
}

// The pointer refers to this object's own array, so it lasts no longer than the object, and later
// changes to the rows need another call.
const float* m44f::FillBuffer() {
  for (int i = 0; i < 4; ++i) {
    buffer[4 * i + 0] = rows[i].x;
    buffer[4 * i + 1] = rows[i].y;
    buffer[4 * i + 2] = rows[i].z;
    buffer[4 * i + 3] = rows[i].w;
  }
  return buffer;
}

// Takes v as a point with w = 1, so m[12] to m[14] translate it. A resulting w of 0 gives
// infinities or NaN.
p3f Matrix::operator*(const p3f& v) const {
  const double x = v.x, y = v.y, z = v.z;
  const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
  p3f r;
  r.x = static_cast<float>((m[0] * x + m[4] * y + m[8] * z + m[12]) / w);
  r.y = static_cast<float>((m[1] * x + m[5] * y + m[9] * z + m[13]) / w);
  r.z = static_cast<float>((m[2] * x + m[6] * y + m[10] * z + m[14]) / w);
  return r;
}

p4f Matrix::operator*(const p4f& v) const {
  const double x = v.x, y = v.y, z = v.z, w = v.w;
  p4f r;
  r.x = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12] * w);
  r.y = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13] * w);
  r.z = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14] * w);
  r.w = static_cast<float>(m[3] * x + m[7] * y + m[11] * z + m[15] * w);
  return r;
}

// Acts on whichever matrix stack is current and does not look at mode, so the caller must select
// the stack first.
void Matrix::Multiply() const { glMultMatrixd(m); }

}  // namespace OGL_KRV6_AE
