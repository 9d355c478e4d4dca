/*
 * Builds, combines and applies the 3 × 3 transforms of fixed-point paths. ScaleMatrix,
 * TranslateMatrix and RotateMatrix each make an elementary matrix and append it through MapMatrix,
 * so the new step acts after those already in m. Affine matrices stay in integer arithmetic; the
 * others go through doubles and are converted back at the end.
 */
#include "draw/MatrixRecord.h"

#include "draw/PortableWide.h"
#include "draw/WideFixed.h"
#include "platform/math/Saturate.h"

namespace {

bool IsAffine(const MatrixRecord& m) {
  return m.matrix[0][2] == 0 && m.matrix[1][2] == 0 && m.matrix[2][2] == kFractOne;
}

double ElementToReal(const MatrixRecord& m, int r, int c) {
  // The third column is Fract, the other two Fixed, so the scale depends on the column.
  return m.matrix[r][c] * (c == 2 ? invFract1 : invFixed1);
}

int32_t RealToFixedFormat(double value, float factor) {
  // In units of the last place, 1.5 becomes 2 but -1.5 becomes -1.
  return TruncateToInt32(value * double(factor) + 0.5);
}

// A perspective point whose divisor is 0 goes far out on the side of its numerator.
Fixed PinnedAtInfinity(double numerator) {
  // The pins are 8192.0 and -8192.0 in Fixed; a numerator of 0 gives 0.
  return numerator > 0 ? 0x20000000 : numerator < 0 ? Fixed(0xE0000000) : 0;
}

}  // namespace

void SetIdentityMatrix(MatrixRecord* m) {
  *m = MatrixRecord{{{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {0, 0, kFractOne}}};
}

int16_t GetMatrixType(const MatrixRecord* m) {
  const auto& e = m->matrix;
  // Tested first: a matrix with perspective gets that type whatever its other entries hold.
  if (e[0][2] != 0 || e[1][2] != 0 || e[2][2] != kFractOne) return kPerspectiveMatrixType;
  const bool translates = e[2][0] != 0 || e[2][1] != 0;
  const bool linear = e[0][1] != 0 || e[1][0] != 0;
  const bool unitScale = e[0][0] == kFixedOne && e[1][1] == kFixedOne;
  if (translates) {
    if (linear) return kLinearTranslateMatrixType;
    return unitScale ? kTranslateMatrixType : kScaleTranslateMatrixType;
  }
  if (linear) return kLinearMatrixType;
  return unitScale ? kIdentityMatrixType : kScaleMatrixType;
}

int32_t TransformFixedPoints(const MatrixRecord* m, FixedPoint* points, int32_t count) {
  const auto& e = m->matrix;
  if (e[0][2] == 0 && e[1][2] == 0) {
    // Exact integer form; (2,2) is not consulted.
    for (int32_t i = 0; i < count; ++i) {
      // The copy is needed because x is overwritten before y is computed from it.
      const FixedPoint p = points[i];
      points[i].x = WrapAdd(WrapAdd(FixMul(e[0][0], p.x), FixMul(e[1][0], p.y)), e[2][0]);
      points[i].y = WrapAdd(WrapAdd(FixMul(e[0][1], p.x), FixMul(e[1][1], p.y)), e[2][1]);
    }
    return 0;
  }
  double r[3][3];
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) r[row][c] = ElementToReal(*m, row, c);
  for (int32_t i = 0; i < count; ++i) {
    const double x = points[i].x * invFixed1, y = points[i].y * invFixed1;
    const double w = r[0][2] * x + r[1][2] * y + r[2][2];
    const double nx = r[0][0] * x + r[1][0] * y + r[2][0];
    const double ny = r[0][1] * x + r[1][1] * y + r[2][1];
    if (w == 0) {
      points[i] = {PinnedAtInfinity(nx), PinnedAtInfinity(ny)};
    } else {
      // Dividing by w before the conversion keeps the fraction bits of the quotient.
      points[i] = {RealToFixedFormat(nx / w, fixed1Factor), RealToFixedFormat(ny / w, fixed1Factor)};
    }
  }
  return 0;
}

MatrixRecord* MapMatrix(MatrixRecord* result, const MatrixRecord* a, const MatrixRecord* b) {
  const MatrixRecord x = *a, y = *b;  // result may be a or b
  const auto& p = x.matrix;
  const auto& q = y.matrix;
  MatrixRecord out;
  if (IsAffine(x) && IsAffine(y)) {
    auto& o = out.matrix;
    for (int c = 0; c < 2; ++c) {
      o[0][c] = WrapAdd(FixMul(p[0][0], q[0][c]), FixMul(p[0][1], q[1][c]));
      o[1][c] = WrapAdd(FixMul(p[1][0], q[0][c]), FixMul(p[1][1], q[1][c]));
      // The translation of a passes through b's linear part before b's own is added: a move by 3
      // followed by a scale of 2 moves by 6.
      o[2][c] = WrapAdd(WrapAdd(FixMul(p[2][0], q[0][c]), FixMul(p[2][1], q[1][c])), q[2][c]);
    }
    o[0][2] = o[1][2] = 0;
    o[2][2] = kFractOne;
  } else {
    double r[3][3];
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 3; ++c) {
        r[row][c] = 0;
        for (int k = 0; k < 3; ++k) r[row][c] += ElementToReal(x, row, k) * ElementToReal(y, k, c);
      }
    // The homogeneous scale does not change the mapping: halve all nine until (2,2) fits.
    while (r[2][2] <= -2 || r[2][2] >= 2) {
      // Fract holds -2 up to just under 2. A (2,2) of 5 is halved twice to 1.25, and every other
      // entry is quartered with it, so the quotients by w stay the same.
      for (auto& row : r)
        for (double& v : row) v *= 0.5;
    }
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 3; ++c) out.matrix[row][c] = RealToFixedFormat(r[row][c], c == 2 ? fract1Factor : fixed1Factor);
  }
  *result = out;
  return result;
}

// The operands swap places: b's old transform acts first, then a's.
void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b) { MapMatrix(b, b, a); }

void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed cx, Fixed cy) {
  // The translation c − s·c keeps the centre in place: scaling by 2 about 10 moves by -10, and 10
  // maps to 20 − 10 = 10.
  const MatrixRecord s{{{sx, 0, 0}, {0, sy, 0}, {WrapSub(cx, FixMul(sx, cx)), WrapSub(cy, FixMul(sy, cy)), kFractOne}}};
  MapMatrix(m, m, &s);
}

void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy) {
  const MatrixRecord t{{{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {dx, dy, kFractOne}}};
  MapMatrix(m, m, &t);
}

void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed cx, Fixed cy) {
  constexpr int32_t kPi = 205888;               // π in Fixed
  constexpr int32_t kHalfTurnDegrees = 11796480;  // 180 in Fixed
  wide product;
  // Degrees × π needs more than 32 bits before the division: 90.0 is 5898240, and 5898240 × 205888
  // / 11796480 = 102944, half of kPi.
  const Fixed theta = PortableWideDivide(PortableWideMultiply(degrees, kPi, &product), kHalfTurnDegrees, nullptr);
  const Fract c = FracCos(theta), s = FracSin(theta);
  // 1 − cos reaches 2.0 at half a turn, one unit beyond the Fract range: keep it in 64 bits.
  const int64_t oneMinusCos = int64_t(kFractOne) - c;
  // These are the cx·(1 − cos) and cy·(1 − cos) parts of the translation that holds the centre
  // still; the sine parts join them below. Both use the Fract sine and cosine, not the rounded
  // Fixed ones, since a large centre would magnify the rounding.
  const Fixed cxPart = PinToInt32(FracMulWide(cx, oneMinusCos));
  const Fixed cyPart = PinToInt32(FracMulWide(cy, oneMinusCos));
  const Fixed c16 = (c + 8192) >> 14, s16 = (s + 8192) >> 14;  // Fract to Fixed, rounded
  // With row vectors, a turn of 90 degrees about the origin takes (1, 0) to (0, -1).
  const MatrixRecord r{{{c16, -s16, 0},
                        {s16, c16, 0},
                        {WrapSub(cxPart, FracMul(cy, s)), WrapAdd(cyPart, FracMul(cx, s)), kFractOne}}};
  MapMatrix(m, m, &r);
}
