/*
 * Trigonometry goes through doubles and is rounded and pinned to 32 bits, while wide division and
 * square root settle their results in unsigned 64-bit integers.
 */
#include "compat/FixMath.h"

#include <cmath>

namespace {

constexpr double kFixedToRadians = 1.0 / 65536.0;

int32_t RoundToInt32(double v) {
  // llround rounds halves away from zero.
  return PinToInt32(std::llround(v));
}

}  // namespace

Fract FracCos(Fixed radians) {
  return RoundToInt32(std::cos(radians * kFixedToRadians) * 1073741824.0);
}

Fract FracSin(Fixed radians) {
  return RoundToInt32(std::sin(radians * kFixedToRadians) * 1073741824.0);
}

Fixed FixATan2(int32_t x, int32_t y) {
  if (x == 0 && y == 0) return 0;
  return RoundToInt32(std::atan2(double(y), double(x)) * 65536.0);
}

int32_t WideDivide(const wide* dividend, int32_t divisor, int32_t* remainder) {
  const bool roundedNegativeOverflow = remainder == kWideDivideRoundedOverflowNegative;
  const bool rounding = remainder == nullptr || roundedNegativeOverflow;
  const int64_t n = WideToInt64(*dividend);
  const bool negative = (n < 0) != (divisor < 0);
  uint64_t magnitude = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  const uint64_t d = divisor < 0 ? 0 - uint64_t(int64_t(divisor)) : uint64_t(divisor);
  // Half the divisor added to the magnitude rounds away from zero: -7 / 2 gives (7 + 1) / 2 = 4,
  // hence -4; truncation gives -3, remainder -1.
  if (rounding) magnitude += d >> 1;

  // A zero divisor makes the right side 0, so it always leaves here, before the division.
  if (magnitude >= d << 31) {
    if (!rounding) *remainder = INT32_MIN;
    return negative || roundedNegativeOverflow ? INT32_MIN : INT32_MAX;
  }
  const uint64_t q = magnitude / d;
  if (!rounding) {
    const int64_t r = static_cast<int64_t>(magnitude % d);
    *remainder = static_cast<int32_t>(n < 0 ? -r : r);
  }
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q));
}

uint32_t WideSquareRoot(const wide* source) {
  const uint64_t x = static_cast<uint64_t>(WideToInt64(*source));
  // The double estimate is within a few units; settle the last bits exactly.
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(x)));
  // For x near 2^64 the estimate can reach 2^32, whose square wraps to 0; the bound in the second
  // loop prevents the same.
  if (r > 0xFFFFFFFFu) r = 0xFFFFFFFFu;
  while (r * r > x) --r;
  while (r < 0xFFFFFFFFu && (r + 1) * (r + 1) <= x) ++r;
  return static_cast<uint32_t>(r);
}
