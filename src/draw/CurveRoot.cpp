// The sign change of a monotone quadratic, found bit by bit without division.
#include <algorithm>

#include "draw/CurveMath.h"

// Q(t) = s + 2f·t + 4h·t² seen from the end with the smaller value s. Each bit from 1/2 down
// is set when Q at the parameter so far plus that bit is still ≤ 0. D holds Q at the parameter
// so far and F its slope term f + 4h·t, both scaled to the bit being decided, so each test is
// additions and shifts. The running sums need 64 bits: end values reach ±2^31.
Fract CurveMath::FindOneQRoot(Fixed a, Fixed b, Fixed c) {
  if (a == 0) return 0;
  if (c == 0) return kFractOne;
  const int64_t s = std::min(a, c);
  const int64_t f = int64_t(b) - s;
  const int64_t h = ((int64_t(a) + c) >> 2) - (int64_t(b) >> 1);
  const int64_t hEven = h & ~int64_t(1);

  Fract r = 0;
  int64_t D, F;
  if (const int64_t half = s + f + h; half < 1) {
    r |= 0x20000000;
    D = 2 * half;
    F = 2 * h + f;
    if (const int64_t candidate = (h >> 1) + F + D; candidate < 1) {
      r |= 0x10000000;
      D = candidate;
      F += hEven;
    }
  } else if (const int64_t candidate = f + (h >> 1) + 2 * s; candidate < 1) {
    r |= 0x10000000;
    D = candidate;
    F = f + hEven;
  } else {
    D = 2 * s;
    F = f;
  }
  for (int k = 2; k <= 14; ++k) {
    const int64_t candidate = 2 * D + F + (h >> k);
    if (candidate < 1) {
      r |= 0x20000000 >> k;
      D = candidate;
      F += 2 * (h >> k);
    } else {
      D = 2 * D;
    }
  }
  const int64_t fineStep = (h >> 14) & ~int64_t(1);
  for (Fract bit = 0x4000; bit != 0; bit >>= 1) {
    const int64_t candidate = 2 * D + F;
    if (candidate < 1) {
      r |= bit;
      D = candidate;
      F += fineStep;
    } else {
      D = 2 * D;
    }
  }
  return c < a ? kFractOne - r : r;
}
