// The 3 × 3 transform of fixed-point paths. Points are row vectors: (x, y) maps to
// (x·(0,0) + y·(1,0) + (2,0), x·(0,1) + y·(1,1) + (2,1)) / w with
// w = x·(0,2) + y·(1,2) + (2,2). The first two columns are Fixed, the third Fract.
#pragma once

#include <cstdint>

#include "draw/FixedTypes.h"

struct MatrixRecord {
  Fixed matrix[3][3];
};

// Conversions between the fixed formats and reals. A real goes back to a fixed format as
// trunc(value × factor + 0.5): negative values move toward zero by the added half.
inline constexpr double invFixed1 = 1.0 / 65536.0;
inline constexpr double invFract1 = 1.0 / 1073741824.0;
inline constexpr float fixed1Factor = 65536.0f;
inline constexpr float fract1Factor = 1073741824.0f;

// What GetMatrixType answers.
enum EMatrixType : int16_t {
  kIdentityMatrixType = 0,
  kTranslateMatrixType = 1,
  kScaleMatrixType = 2,
  kScaleTranslateMatrixType = 3,
  kLinearMatrixType = 4,
  kLinearTranslateMatrixType = 5,
  kPerspectiveMatrixType = 6,
};

void SetIdentityMatrix(MatrixRecord* m);
int16_t GetMatrixType(const MatrixRecord* m);
// Maps `count` points in place; always 0.
int32_t TransformFixedPoints(const MatrixRecord* m, FixedPoint* points, int32_t count);
// result = a × b: a's transform, then b's. The result may be a or b.
MatrixRecord* MapMatrix(MatrixRecord* result, const MatrixRecord* a, const MatrixRecord* b);
// b = b × a.
void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b);
// m = m × S, S scaling by (sx, sy) about (cx, cy).
void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed cx, Fixed cy);
// m = m × T, T moving by (dx, dy).
void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy);
// m = m × R, R rotating by `degrees` about (cx, cy).
void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed cx, Fixed cy);
