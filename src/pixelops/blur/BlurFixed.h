#pragma once

#include <cstdint>

// The fixed-point quotients the integer blur passes use: 2.30 fractions and 16.16 numbers,
// both rounded to nearest. A zero divisor answers the largest positive value, as the
// toolbox routines these replace do.
namespace BlurFixed {

inline constexpr int64_t kFracOne = int64_t(1) << 30;
inline constexpr int64_t kFixedOne = int64_t(1) << 16;

// x / y as a 2.30 fraction.
constexpr int64_t FracDiv(int64_t x, int64_t y) {
  if (y == 0) return INT32_MAX;
  int64_t n = x * kFracOne;
  return y > 0 ? (n + y / 2) / y : (n - y / 2) / y;
}

// x / y as a 16.16 number.
constexpr int64_t FixDiv(int64_t x, int64_t y) {
  if (y == 0) return INT32_MAX;
  int64_t n = x * kFixedOne;
  return y > 0 ? (n + y / 2) / y : (n - y / 2) / y;
}

// x × f for a 2.30 fraction f, rounded: (x × f + 2^29) >> 30.
constexpr int64_t FracMulRound(int64_t x, int64_t f) { return (x * f + (kFracOne >> 1)) >> 30; }

}  // namespace BlurFixed
