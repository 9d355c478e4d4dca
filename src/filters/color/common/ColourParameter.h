// A colour parameter in the build's pixels: its bytes scaled by 1/255 in single precision in
// the float build, 255 to white and the others by 257 / 2 in the 16-bit build, as they are in
// the 8-bit build.
#pragma once

#include "image/BuildPixel.h"
#include "image/PixelConvert.h"

namespace colorfamily {

inline BuildTraits::Channel ColourByteOfBuild(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return PixelConvert::EightToFloat(v);
#elif defined(KRV_BUILD_8BIT)
  return v;
#else
  return PixelConvert::EightToSixteen(v);
#endif
}

inline Pix ColourOfBuild(Pix32 c) {
  return Pix{{ColourByteOfBuild(c.alpha), ColourByteOfBuild(c.red), ColourByteOfBuild(c.green),
              ColourByteOfBuild(c.blue)}};
}

}  // namespace colorfamily
