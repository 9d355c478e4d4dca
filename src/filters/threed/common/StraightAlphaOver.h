// One straight-alpha (unpremultiplied) pixel laid over another, as the perspective renderers
// stack two layers of their surface: an opaque top or an empty bottom gives the top, an opaque
// bottom mixes by the top's alpha, anything else takes the common "over". The integer forms
// keep their fixed-point rounding.
#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"

namespace straightover {

// bottom's colour channels become mix(top's, bottom's), channel by channel.
template <class P, class Mix>
inline void EachColour(const P& top, P& bottom, Mix mix) {
  bottom.red = mix(top.red, bottom.red);
  bottom.green = mix(top.green, bottom.green);
  bottom.blue = mix(top.blue, bottom.blue);
}

inline void Over(const PixFloat& top, PixFloat& bottom) {
  const float at = top.alpha, ab = bottom.alpha;
  if (at == 1.0f || ab == 0.0f) {
    bottom = top;
    return;
  }
  if (ab == 1.0f) {
    bottom.red += at * (top.red - bottom.red);
    bottom.green += at * (top.green - bottom.green);
    bottom.blue += at * (top.blue - bottom.blue);
    return;
  }
  const float m = (1.0f - at) * ab;
  const float a = at + m;
  bottom.red = (m * bottom.red + at * top.red) / a;
  bottom.green = (m * bottom.green + at * top.green) / a;
  bottom.blue = (m * bottom.blue + at * top.blue) / a;
  bottom.alpha = a;
}

inline void Over(const Pix32& top, Pix32& bottom) {
  const int at = top.alpha, ab = bottom.alpha;
  if (at == 255 || ab == 0) {
    bottom = top;
    return;
  }
  if (ab == 255) {
    EachColour(top, bottom, [at](int t, int b) { return uint8_t(b + ((at * (t - b)) >> 8)); });
    return;
  }
  int o = (255 - at) * ab + 128;
  o = ((o >> 8) + o) >> 8;
  const uint32_t w = 65536u / uint32_t(at + o);
  EachColour(top, bottom, [=](int t, int b) { return uint8_t((w * uint32_t(o * b + at * t)) >> 16); });
  bottom.alpha = uint8_t(at + o);
}

inline void Over(const Pix64& top, Pix64& bottom) {
  const int64_t at = top.alpha, ab = bottom.alpha;
  if (at == 32768 || ab == 0) {
    bottom = top;
    return;
  }
  if (ab == 32768) {
    EachColour(top, bottom, [at](int64_t t, int64_t b) { return uint16_t(b + ((at * (t - b)) >> 15)); });
    return;
  }
  const int64_t c = ((32768 - at) * ab) >> 15;
  const int64_t a = at + c;
  // Only channels beyond white can empty the sum; the top then stands alone.
  if (a <= 0) {
    bottom = top;
    return;
  }
  EachColour(top, bottom, [=](int64_t t, int64_t b) { return uint16_t((b * c + at * t) / a); });
  bottom.alpha = uint16_t(a);
}

}  // namespace straightover
