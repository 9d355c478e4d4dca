#pragma once

#include <cstdint>

// Conversions of preset numbers that come from files or the host. Every one saturates to the
// 32-bit range and maps NaN to 0, so no hostile value reaches a truncating cast.
namespace krv::presets {

int32_t SaturateToInt32(double value);
// floor(65536 * value + 0.5), the 16.16 fixed-point form of a number.
int32_t ToFixed16(double value);
// A 16.16 pixel position as 16.16 thousandths of the frame size; 0 for a frame size <= 0.
int32_t PixelToStoredPoint(int32_t fixedPixels, double frameSize);
// The reverse: 16.16 thousandths of the frame as a 16.16 pixel position.
int32_t StoredPointToPixel(int32_t storedThousandths, double frameSize);
// A colour component 0..1 as a byte, round(255 c) clamped to 0..255.
uint8_t UnitToByte(double component);

}  // namespace krv::presets
