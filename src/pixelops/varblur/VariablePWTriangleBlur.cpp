/*
 * Computes tent-weighted means by taking a second difference, across and down, over nine cells of
 * a table integrated twice. The constructor allocates the tables, and initialize must fill them
 * before getBlurInt reads them.
 */
#include "pixelops/varblur/VariablePWTriangleBlur.h"

#include <algorithm>
#include <climits>
#include <cmath>

// The upper clamp keeps the added 2 from overflowing an int.
VariablePWTriangleBlur::VariablePWTriangleBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX,
                                               int maxRadiusY, int transparentEdges)
    : VariablePWBlur(progress, image, std::clamp(maxRadiusX, 0, INT_MAX / 8) + 2,
                     std::clamp(maxRadiusY, 0, INT_MAX / 8) + 2, transparentEdges) {
  AllocateTables();
}

VariablePWTriangleBlur::~VariablePWTriangleBlur() = default;

void VariablePWTriangleBlur::initialize() {
  // A tent's weights sum to f^2 g^2.
  const double f = double(mPadX - 1), g = double(mPadY - 1);
  BuildTables(2, f * f * g * g);
}

PixFloat VariablePWTriangleBlur::getBlurInt(int x, int y, int rx, int ry) const {
  const int f = std::clamp(rx < 0 ? 1 : rx + 1, 1, mPadX - 1);
  const int g = std::clamp(ry < 0 ? 1 : ry + 1, 1, mPadY - 1);
  const int X = ClampX(x) + mPadX - 1, Y = ClampY(y) + mPadY - 1;
  uint64_t sum[4] = {0, 0, 0, 0};
  const int rows[3] = {Y - g, Y, Y + g};
  const int columns[3] = {X - f, X, X + f};
  // Radius 1 gives f = 2, and the second difference then weighs a row 1, 2, 1, which sums to f^2 =
  // 4, that axis's share of the divisor. The -2 wraps as unsigned; the later cast to int64_t
  // restores the sign of the sum.
  const uint64_t weights[3] = {1, uint64_t(-2), 1};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const uint64_t w = weights[r] * weights[c];
      const uint64_t* cell = CellAt(rows[r], columns[c]);
      for (int k = 0; k < 4; ++k) sum[k] += w * cell[k];
    }
  }
  const double scale = std::ldexp(1.0, -mFractionBits) / (double(f) * double(f) * double(g) * double(g));
  PixFloat p;
  p.alpha = float(double(int64_t(sum[0])) * scale);
  p.red = float(double(int64_t(sum[1])) * scale);
  p.green = float(double(int64_t(sum[2])) * scale);
  p.blue = float(double(int64_t(sum[3])) * scale);
  return p;
}
