// Fixed-point steps on 64-bit operands, for sums and differences of Fixed coordinates that
// can leave the 32-bit range (points up to 65,536 pixels apart). For operands that fit 32 bits
// they give exactly what FracMul and FracDiv give.
#pragma once

#include <cstdint>

#include "compat/FixMath.h"

// x × f / 2^30, rounded half up; exact for any 64-bit x and 32-bit f.
inline int64_t FracMulWide(int64_t x, int64_t f) {
  return static_cast<int64_t>((static_cast<__int128>(x) * f + (int64_t(1) << 29)) >> 30);
}

// a × 2^30 / b rounded half away from zero and pinned to the 32-bit range; b = 0 pins by the
// sign of a.
inline Fract FracDivWide(int64_t a, int64_t b) {
  if (b == 0) return a < 0 ? INT32_MIN : INT32_MAX;
  const bool negative = (a < 0) != (b < 0);
  const unsigned __int128 n = static_cast<unsigned __int128>(a < 0 ? 0 - uint64_t(a) : uint64_t(a)) << 30;
  const uint64_t d = b < 0 ? 0 - uint64_t(b) : uint64_t(b);
  const unsigned __int128 q = (n + d / 2) / d;
  if (negative) return q >= (unsigned __int128)1 << 31 ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(q));
  return q > INT32_MAX ? INT32_MAX : static_cast<int32_t>(q);
}

// n / d rounded half away from zero (d ≠ 0), for quotients that fit 64 bits.
inline int64_t RoundedDivide(__int128 n, int64_t d) {
  const bool negative = (n < 0) != (d < 0);
  const unsigned __int128 un = n < 0 ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
  const uint64_t ud = d < 0 ? 0 - uint64_t(d) : uint64_t(d);
  const auto q = static_cast<int64_t>((un + ud / 2) / ud);
  return negative ? -q : q;
}

// A 64-bit coordinate stored back into a Fixed word. Results between Fixed values fit; beyond
// them the word wraps (defined, unlike a 32-bit overflow).
inline Fixed ToFixedWord(int64_t v) { return static_cast<Fixed>(v); }

// a + b and a − b with 32-bit wrap-around, for the affine sums that wrap by design.
inline constexpr int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) + uint32_t(b)); }
inline constexpr int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) - uint32_t(b)); }
