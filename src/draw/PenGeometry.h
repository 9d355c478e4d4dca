// The vector steps of the pen styles, on 64-bit sums so that outlines near the edge of the
// Fixed range neither overflow nor wrap: a point written into a builder is pinned to the range.
#pragma once

#include <cmath>
#include <cstdint>

#include "draw/FixedTypes.h"
#include "draw/WideFixed.h"

inline FixedPoint PinnedPoint(int64_t x, int64_t y) { return {PinToInt32(x), PinToInt32(y)}; }

// p + v, pinned.
inline FixedPoint Plus(FixedPoint p, FixedPoint v) { return PinnedPoint(int64_t(p.x) + v.x, int64_t(p.y) + v.y); }

// The left unit normal (−dy, dx) / |d| as Fract; a vector under 64 units gives the unit vector
// along its larger component instead (a zero component counting as negative).
inline FractPoint UnitNormal(int64_t dx, int64_t dy) {
  const auto length = static_cast<int64_t>(std::hypot(double(dx), double(dy)) + 0.5);
  if (length > 63) return {-FracDivWide(dy, length), FracDivWide(dx, length)};
  if ((dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy)) return {0, dy < 1 ? -kFractOne : kFractOne};
  return {dx < 1 ? -kFractOne : kFractOne, 0};
}

inline FractPoint UnitNormal(FixedPoint from, FixedPoint to) {
  return UnitNormal(int64_t(to.x) - from.x, int64_t(to.y) - from.y);
}

// The offset vector of a unit normal for a distance w.
inline FixedPoint OffsetVector(FractPoint n, Fixed w) { return {FracMul(n.x, w), FracMul(n.y, w)}; }

// (a.y·b.x − a.x·b.y) ≥ 0 in Fract products: b turns away from a's side, or not at all.
inline bool TurnsOutward(FractPoint a, FractPoint b) {
  return int64_t(FracMul(a.y, b.x)) - FracMul(a.x, b.y) >= 0;
}

// |v| of Fract or Fixed components, by the integer square root of the exact squared sum.
inline uint32_t Magnitude(int64_t x, int64_t y) {
  const wide sum = Int64ToWide(static_cast<int64_t>(uint64_t(x * x) + uint64_t(y * y)));
  return WideSquareRoot(&sum);
}
