// The derivative of a quadratic, B′(t) = 2(p1 − p0) + 2(p0 − 2p1 + p2)·t, in 64-bit Fixed
// units: shared by the length, parameter and normal computations, which must agree.
#pragma once

#include <cmath>
#include <cstdint>

#include "draw/FixedTypes.h"
#include "draw/WideFixed.h"

struct WideVector {
  int64_t x;
  int64_t y;
};

inline int64_t CurveDerivative(Fract t, Fixed p0, Fixed p1, Fixed p2) {
  return 2 * (int64_t(p1) - p0) + FracMulWide(2 * (int64_t(p0) - 2 * int64_t(p1) + p2), t);
}

inline WideVector CurveDerivative(const FixedCurve& c, Fract t) {
  return {CurveDerivative(t, c.p0.x, c.p1.x, c.p2.x), CurveDerivative(t, c.p0.y, c.p1.y, c.p2.y)};
}

// |B′| in pixels.
inline double DerivativeMagnitude(WideVector d) {
  return std::hypot(double(d.x), double(d.y)) * (1.0 / 65536.0);
}
