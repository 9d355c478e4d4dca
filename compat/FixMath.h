// Fixed-point arithmetic of the toolbox: 16.16 Fixed and 2.30 Fract numbers, and 64-bit
// `wide` values kept as two 32-bit words.
//
// Products round half up (add half, arithmetic shift) and saturate by the sign of the exact
// product. Quotients round half away from zero; overflow saturates by the sign of the exact
// quotient, and a zero divisor by the sign of the dividend (0 / 0 is the largest positive
// value). Trigonometry is the double-precision function, rounded.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"

inline constexpr Fixed kFixedOne = 0x10000;
inline constexpr Fract kFractOne = 0x40000000;

inline constexpr int64_t WideToInt64(wide w) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(w.hi)) << 32) | w.lo);
}

inline constexpr wide Int64ToWide(int64_t v) {
  return wide{static_cast<uint32_t>(v), static_cast<int32_t>(static_cast<uint64_t>(v) >> 32)};
}

// A 64-bit result pinned to the 32-bit range.
inline constexpr int32_t PinToInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// a × b / 2^16.
inline constexpr Fixed FixMul(Fixed a, Fixed b) {
  return PinToInt32((int64_t(a) * b + (int64_t(1) << 15)) >> 16);
}

// a × b / 2^30: a Fract times a value, in the value's format.
inline constexpr int32_t FracMul(int32_t a, int32_t b) {
  return PinToInt32((int64_t(a) * b + (int64_t(1) << 29)) >> 30);
}

namespace FixMathDetail {
// n / d rounded half away from zero and pinned to 32 bits; d = 0 pins by the sign of n.
constexpr int32_t RoundedQuotient(int64_t n, int64_t d) {
  if (d == 0) return n < 0 ? INT32_MIN : INT32_MAX;
  const bool negative = (n < 0) != (d < 0);
  const uint64_t un = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  const uint64_t ud = d < 0 ? 0 - uint64_t(d) : uint64_t(d);
  const uint64_t q = (un + ud / 2) / ud;
  if (negative) return q >= uint64_t(1) << 31 ? INT32_MIN : static_cast<int32_t>(0 - int64_t(q));
  return q > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(q);
}
}  // namespace FixMathDetail

// a × 2^16 / b.
inline constexpr Fixed FixDiv(int32_t a, int32_t b) {
  return FixMathDetail::RoundedQuotient(int64_t(a) * 65536, b);
}

// a × 2^30 / b.
inline constexpr Fract FracDiv(int32_t a, int32_t b) {
  return FixMathDetail::RoundedQuotient(int64_t(a) * (int64_t(1) << 30), b);
}

// Cosine and sine of Fixed radians, as Fract.
Fract FracCos(Fixed radians);
Fract FracSin(Fixed radians);
// atan2(y, x) in Fixed radians; note the (x, y) order. 0 for (0, 0).
Fixed FixATan2(int32_t x, int32_t y);

// The exact product a × b.
inline wide* WideMultiply(int32_t a, int32_t b, wide* target) {
  *target = Int64ToWide(int64_t(a) * b);
  return target;
}

// target += source, wrapping.
inline wide* WideAdd(wide* target, const wide* source) {
  *target = Int64ToWide(static_cast<int64_t>(uint64_t(WideToInt64(*target)) + uint64_t(WideToInt64(*source))));
  return target;
}

// target −= source, wrapping.
inline wide* WideSubtract(wide* target, const wide* source) {
  *target = Int64ToWide(static_cast<int64_t>(uint64_t(WideToInt64(*target)) - uint64_t(WideToInt64(*source))));
  return target;
}

// Arithmetic shift right by `shift` (rounding toward minus infinity), left for a negative
// shift; bits shifted past the top are lost.
inline wide* WideShift(wide* target, int32_t shift) {
  const int64_t v = WideToInt64(*target);
  int64_t r;
  if (shift >= 0) {
    r = shift >= 64 ? (v < 0 ? -1 : 0) : v >> shift;
  } else {
    r = shift <= -64 ? 0 : static_cast<int64_t>(uint64_t(v) << -shift);
  }
  *target = Int64ToWide(r);
  return target;
}

// The remainder argument of WideDivide that asks for a rounded quotient, like a null one,
// except that every overflow answers 0x80000000.
inline int32_t* const kWideDivideRoundedOverflowNegative = reinterpret_cast<int32_t*>(intptr_t(-1));

// dividend / divisor as a 32-bit quotient. A null remainder (or
// kWideDivideRoundedOverflowNegative) rounds half away from zero; any other pointer truncates
// and receives the remainder, which has the sign of the dividend. A quotient of 2^31 or more
// in magnitude, or a zero divisor, answers 0x7FFFFFFF, or 0x80000000 when the quotient is
// negative (or the −1 form is used), and sets a requested remainder to 0x80000000.
int32_t WideDivide(const wide* dividend, int32_t divisor, int32_t* remainder);

// floor(sqrt(x)) of the 64 bits read as an unsigned value.
uint32_t WideSquareRoot(const wide* source);
