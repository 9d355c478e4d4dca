#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float-to-integer conversions that never overflow: the value is truncated toward zero and
// limited to the target range; a value that is not a number gives the fallback.

inline std::int32_t TruncateToInt32(double value, std::int32_t ifNaN = 0) {
  if (std::isnan(value)) return ifNaN;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

inline std::uint32_t TruncateToUint32(double value) {
  if (!(value > 0.0)) return 0;  // negative or not a number
  if (value >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

inline std::int16_t ClampToInt16(std::int64_t value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}
