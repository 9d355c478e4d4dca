// Flatness, nearest points and boxes.
#include <algorithm>

#include "draw/CurveMath.h"
#include "platform/math/Saturate.h"

bool CurveMath::CheckCurve(FixedCurve* curve) {
  const FixedPoint p0 = curve->p0, p2 = curve->p2;
  FixedPoint& p1 = curve->p1;
  // With the control on an end the curve is its chord; p1 ends up at p2 in both cases, so callers
  // find one form of a line.
  if (p1 == p0) {
    p1 = p2;
    return false;
  }
  if (p1 == p2) return false;
  const bool outsideX = p1.x < std::min(p0.x, p2.x) || p1.x > std::max(p0.x, p2.x);
  const bool outsideY = p1.y < std::min(p0.y, p2.y) || p1.y > std::max(p0.y, p2.y);
  if (outsideX || outsideY) return true;
  // Only axis-parallel chords are recognised as straight from here on. A control on a slanted
  // chord, such as (1, 1) between (0, 0) and (2, 2), still counts as a curve.
  if (p0.x != p2.x && p0.y != p2.y) return true;
  // The control lies on an axis-parallel chord: the curve is that line.
  p1 = p2;
  return false;
}

Fract CurveMath::DistanceToLine(const FixedLine& line, FixedPoint point, FixedPoint* offset) {
  constexpr double kPixels = 1.0 / 65536.0;
  const double sx = line.start.x * kPixels, sy = line.start.y * kPixels;
  const double dx = line.end.x * kPixels - sx, dy = line.end.y * kPixels - sy;
  const double px = point.x * kPixels, py = point.y * kPixels;
  // The dot product is compared with the squared chord, so points before the start or past the end
  // are settled without a division. For the line (0, 0) to (4, 0) and the point (1, 2) it is 4
  // against 16, a parameter of 0.25.
  const double along = dx * (px - sx) + dy * (py - sy);
  const double chordSquared = dx * dx + dy * dy;
  if (chordSquared == 0) {
    *offset = {0, 0};
    return kFractOne;
  }
  double parameter, nx, ny;
  if (along <= 0) {
    parameter = 0, nx = sx, ny = sy;
  } else if (along >= chordSquared) {
    parameter = 1, nx = line.end.x * kPixels, ny = line.end.y * kPixels;
  } else {
    parameter = along / chordSquared, nx = sx + parameter * dx, ny = sy + parameter * dy;
  }
  *offset = {TruncateToInt32(0.5 - (px - nx) * 65536.0), TruncateToInt32(0.5 - (py - ny) * 65536.0)};
  return TruncateToInt32(0.5 + 1073741824.0 * parameter);
}

bool CurveMath::RectangleFromLine(FixedRect* rect, FixedPoint a, FixedPoint b) {
  *rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // The box is written even when the points are equal and the result is false.
  return !(a == b);
}
