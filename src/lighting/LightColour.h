// Light colours in the build's pixel: from a colour parameter's packed word (bytes, lowest
// first, alpha, red, green, blue) and from a float colour.
#pragma once

#include <cmath>
#include <cstdint>

#include "image/BuildPixel.h"

namespace lightcolour {

// One byte of a colour word on the build's scale: v / 255 in the float build, the byte
// itself in the 8-bit build, 32768 for 255 and v x 257 / 2 otherwise in the 16-bit build.
inline BuildTraits::Channel FromByte(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return float(v) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return v;
#else
  return v == 255 ? uint16_t(32768) : uint16_t(uint32_t(v) * 257u / 2u);
#endif
}

inline Pix FromWord(uint32_t word) {
  Pix p;
  p.alpha = FromByte(uint8_t(word));
  p.red = FromByte(uint8_t(word >> 8));
  p.green = FromByte(uint8_t(word >> 16));
  p.blue = FromByte(uint8_t(word >> 24));
  return p;
}

// A float colour (1.0 = full) in the build's pixel. The integer builds go through the nearest
// byte, as colour parameters do; values outside 0..1 are limited and NaN reads 0.
inline Pix FromFloat(const PixFloat& c) {
#if defined(KRV_BUILD_FLOAT)
  return c;
#else
  auto byte = [](float v) -> uint8_t {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return uint8_t(std::lround(v * 255.0f));
  };
  Pix p;
  p.alpha = FromByte(byte(c.alpha));
  p.red = FromByte(byte(c.red));
  p.green = FromByte(byte(c.green));
  p.blue = FromByte(byte(c.blue));
  return p;
#endif
}

}  // namespace lightcolour
