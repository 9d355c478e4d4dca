/*
 * Averages a box of pixels from four cells of a summed table, so the cost does not grow with the
 * radius. The constructor allocates the tables and initialize fills them; both must come before
 * getBlurInt.
 */
#include "pixelops/varblur/VariablePWBoxBlur.h"

#include <algorithm>
#include <cmath>

VariablePWBoxBlur::VariablePWBoxBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX,
                                     int maxRadiusY, int transparentEdges)
    : VariablePWBlur(progress, image, maxRadiusX, maxRadiusY, transparentEdges) {
  AllocateTables();
}

VariablePWBoxBlur::~VariablePWBoxBlur() = default;

void VariablePWBoxBlur::initialize() {
  // The second argument is the weight of the largest box getBlurInt allows: with both pads 3 the
  // radii stop at 2, giving 5 x 5 = 25.
  BuildTables(1, double(2 * mPadX - 1) * double(2 * mPadY - 1));
}

PixFloat VariablePWBoxBlur::getBlurInt(int x, int y, int rx, int ry) const {
  rx = std::clamp(rx, 0, mPadX - 1);
  ry = std::clamp(ry, 0, mPadY - 1);
  const int X = ClampX(x) + mPadX, Y = ClampY(y) + mPadY;
  const uint64_t* a = CellAt(Y + ry, X + rx);
  const uint64_t* b = CellAt(Y + ry, X - rx - 1);
  const uint64_t* c = CellAt(Y - ry - 1, X + rx);
  const uint64_t* d = CellAt(Y - ry - 1, X - rx - 1);
  const double scale = std::ldexp(1.0, -mFractionBits) / (double(2 * rx + 1) * double(2 * ry + 1));
  // The unsigned differences may wrap on the way; the cast to int64_t reads the final sum as
  // signed.
  auto mean = [&](int k) { return float(double(int64_t(a[k] - b[k] - c[k] + d[k])) * scale); };
  PixFloat p;
  p.alpha = mean(0);
  p.red = mean(1);
  p.green = mean(2);
  p.blue = mean(3);
  return p;
}
