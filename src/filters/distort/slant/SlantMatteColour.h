// The matte colour, a packed 8-bit colour, in the build's pixel type.
#pragma once

#include "image/BuildPixel.h"

namespace slant {

inline Pix MatteColourOf(Pix32 c) {
#if defined(KRV_BUILD_FLOAT)
  constexpr float kByteScale = 1.0f / 255.0f;
  Pix p;
  p.alpha = c.alpha * kByteScale;
  p.red = c.red * kByteScale;
  p.green = c.green * kByteScale;
  p.blue = c.blue * kByteScale;
  return p;
#elif defined(KRV_BUILD_8BIT)
  return c;
#else
  // 255 is the 16-bit white of 32768; other bytes b become (b * 257) / 2.
  auto wide = [](uint8_t b) { return static_cast<uint16_t>(b == 255 ? 32768 : (b * 257) / 2); };
  Pix p;
  p.alpha = wide(c.alpha);
  p.red = wide(c.red);
  p.green = wide(c.green);
  p.blue = wide(c.blue);
  return p;
#endif
}

}  // namespace slant
