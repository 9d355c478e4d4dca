/*
 * Forwards multiplication and division to the FixMath routines and finds the highest set bit
 * itself.
 */
#include "draw/PortableWide.h"

#include <bit>

#include "compat/FixMath.h"

wide* PortableWideMultiply(int32_t a, int32_t b, wide* destination) {
  return WideMultiply(a, b, destination);
}

int32_t PortableWideDivide(const wide* dividend, int32_t divisor, int32_t* remainder) {
  return WideDivide(dividend, divisor, remainder);
}

int32_t PortableWideScale(const wide* value) {
  const int64_t v = WideToInt64(*value);
  // Negating as unsigned keeps −2^63 defined: its magnitude 2^63 answers 63.
  const uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
  return static_cast<int32_t>(std::bit_width(magnitude)) - 1;
}
