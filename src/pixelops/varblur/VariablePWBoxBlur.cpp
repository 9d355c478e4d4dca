#include "pixelops/varblur/VariablePWBoxBlur.h"

#include <algorithm>
#include <cmath>

VariablePWBoxBlur::VariablePWBoxBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX,
                                     int maxRadiusY, int transparentEdges, TableStorage* space)
    : VariablePWBlur(progress, image, maxRadiusX, maxRadiusY, transparentEdges, space) {
  AllocateTables();
}

VariablePWBoxBlur::~VariablePWBoxBlur() = default;

void VariablePWBoxBlur::initialize() {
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
  const double scale = mUnit / (double(2 * rx + 1) * double(2 * ry + 1));
  auto mean = [&](int k) { return float(double(int64_t(a[k] - b[k] - c[k] + d[k])) * scale); };
  PixFloat p;
  p.alpha = mean(0);
  p.red = mean(1);
  p.green = mean(2);
  p.blue = mean(3);
  return p;
}

// The base's form in one step: both boxes summed from their corners in integers, mixed and
// un-premultiplied in doubles.
PixFloat VariablePWBoxBlur::getBlurPrecise(int x, int y, float rx, float ry) const {
  int a = 0, b = 0;
  double t = 0.0;
  PreciseStep(rx, ry, a, b, t);
  const int X = ClampX(x) + mPadX, Y = ClampY(y) + mPadY;
  double box[2][4];
  for (int step = 0; step < 2; ++step) {
    const int ra = std::min(a + step, mPadX - 1), rb = std::min(b + step, mPadY - 1);
    const uint64_t* p = CellAt(Y + rb, X + ra);
    const uint64_t* q = CellAt(Y + rb, X - ra - 1);
    const uint64_t* r = CellAt(Y - rb - 1, X + ra);
    const uint64_t* s = CellAt(Y - rb - 1, X - ra - 1);
    const double scale = mUnit / (double(2 * ra + 1) * double(2 * rb + 1));
    for (int k = 0; k < 4; ++k) box[step][k] = double(int64_t(p[k] - q[k] - r[k] + s[k])) * scale;
  }
  double m[4];
  for (int k = 0; k < 4; ++k) m[k] = box[0][k] + t * (box[1][k] - box[0][k]);
  if (!(m[0] > 0.0)) return PixFloat::Transparent;
  const double inverse = 1.0 / m[0];
  return PixFloat{{float(m[0]), float(m[1] * inverse), float(m[2] * inverse), float(m[3] * inverse)}};
}
