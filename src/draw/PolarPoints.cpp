/*
 * Converts Fixed points to radius and angle and back, and averages two points through 64-bit sums
 * so that no coordinate sum overflows.
 */
#include "draw/PolarPoints.h"

#include <cmath>

#include "platform/math/Saturate.h"

void FixedPointToPolar(FixedPoint point, FixedPolar* polar) {
  polar->radius = TruncateToInt32(std::hypot(double(point.x), double(point.y)) + 0.5);
  polar->angle = FixATan2(point.x, point.y);
}

void FixedPolarToPoint(FixedPolar polar, FixedPoint* point) {
  point->x = FracMul(FracCos(polar.angle), polar.radius);
  point->y = FracMul(FracSin(polar.angle), polar.radius);
}

namespace {
// Each term is scaled by 2^16, so the shift by 17 also halves: 3 and 4 give 8 × 65536 >> 17 = 4.
Fixed Midpoint(Fixed a, Fixed b) {
  wide sum, term;
  WideMultiply(a, 0x10000, &sum);
  WideAdd(&sum, WideMultiply(b, 0x10000, &term));
  WideAdd(&sum, WideMultiply(1, 0x10000, &term));
  return static_cast<Fixed>(WideShift(&sum, 17)->lo);
}
}  // namespace

void AveragePoints(FixedPoint* a, FixedPoint b) {
  a->x = Midpoint(a->x, b.x);
  a->y = Midpoint(a->y, b.y);
}
