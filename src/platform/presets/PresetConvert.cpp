/*
 * Converts preset numbers between doubles, 16.16 fixed point and bytes, with SaturateToInt32 as
 * the common last step of the 32-bit results.
 */
#include "platform/presets/PresetConvert.h"

#include <cmath>
#include <limits>

namespace krv::presets {

int32_t SaturateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Rounds half up also below zero: truncating would move every negative value by one step.
int32_t ToFixed16(double value) { return SaturateToInt32(std::floor(65536.0 * value + 0.5)); }

// Pixel 960 of 1920 is 62914560 in 16.16 and becomes 500 thousandths, stored as 32768000. The
// negated comparison also sends a NaN frame size to 0.
int32_t PixelToStoredPoint(int32_t fixedPixels, double frameSize) {
  if (!(frameSize > 0.0)) return 0;
  return SaturateToInt32(fixedPixels / 65536.0 / frameSize * 1000.0 * 65536.0);
}

int32_t StoredPointToPixel(int32_t storedThousandths, double frameSize) {
  if (!(frameSize > 0.0)) return 0;
  return SaturateToInt32(storedThousandths / 65536.0 / 1000.0 * frameSize * 65536.0);
}

uint8_t UnitToByte(double component) {
  // Written as a negation so that NaN gives 0 as well.
  if (!(component > 0.0)) return 0;
  if (component >= 1.0) return 255;
  return static_cast<uint8_t>(std::lround(255.0 * component));
}

}  // namespace krv::presets
