// Exact 64-bit steps of the edge geometry, free of the 32-bit overflow of long segments.
#pragma once

#include <cstdint>

#include "draw/CurveMath.h"

namespace EdgeArithmetic {

// a × b / c rounded half away from zero; c ≠ 0 and the quotient within 32 bits.
inline int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  int64_t product;
  if (!__builtin_mul_overflow(a, b, &product) && product > INT64_MIN / 2 && product < INT64_MAX / 2) {
    const int64_t half = (c < 0 ? -c : c) / 2;
    return ((product < 0) != (c < 0) ? product - half : product + half) / c;
  }
  const __int128 p = static_cast<__int128>(a) * b;
  const __int128 half = (c < 0 ? -static_cast<__int128>(c) : static_cast<__int128>(c)) / 2;
  return static_cast<int64_t>(((p < 0) != (c < 0) ? p - half : p + half) / c);
}

// The root of the quadratic a, b, c taken in 64 bits: scaling all three keeps the root.
inline Fract FindRoot(int64_t a, int64_t b, int64_t c) {
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  while (!fits(a) || !fits(b) || !fits(c)) {
    a >>= 1, b >>= 1, c >>= 1;
  }
  return CurveMath::FindOneQRoot(static_cast<Fixed>(a), static_cast<Fixed>(b), static_cast<Fixed>(c));
}

}  // namespace EdgeArithmetic
