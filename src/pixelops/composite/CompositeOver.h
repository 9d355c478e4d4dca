#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/pixels/PixelTypes.h"

// The straight-alpha "over" of one top pixel t onto the bottom pixel d with weight h.
namespace CompositeOver {

inline void Pixel(const PixFloat& t, PixFloat& d, float h) {
  if (!(h > 0.0f)) return;
  if (h >= 1.0f) {
    d = t;
    return;
  }
  if (d.alpha == 0.0f) {
    d.red = t.red;
    d.green = t.green;
    d.blue = t.blue;
    d.alpha = h;
    return;
  }
  if (d.alpha == 1.0f) {
    d.red += (t.red - d.red) * h;
    d.green += (t.green - d.green) * h;
    d.blue += (t.blue - d.blue) * h;
    return;
  }
  const float a = (1.0f - h) * d.alpha, sum = h + a;
  d.alpha = sum;
  d.red = (a * d.red + h * t.red) / sum;
  d.green = (a * d.green + h * t.green) / sum;
  d.blue = (a * d.blue + h * t.blue) / sum;
}

}  // namespace CompositeOver

// The integer builds' over of top onto bottom in place with an opacity on 0..full (255 or
// 32768); the top's own alpha is not read. Shifts stand in for divisions by full, and the
// 8-bit build divides by the new alpha through a 23-bit fixed-point reciprocal, rounding
// up so that a full-scale mix stays full.
template <typename P>
inline void CompositePixels(P& bottom, const P& top, uint32_t opacity) {
  using C = decltype(P{}.alpha);
  constexpr bool k8Bit = sizeof(C) == 1;
  constexpr int64_t kFull = k8Bit ? 255 : 32768;
  constexpr int kShift = k8Bit ? 8 : 15;
  if (opacity == 0) return;
  if (opacity >= uint32_t(kFull)) {
    bottom = top;
    return;
  }
  const int64_t h = opacity;
  if (bottom.alpha == 0) {
    bottom.red = top.red;
    bottom.green = top.green;
    bottom.blue = top.blue;
    bottom.alpha = C(h);
    return;
  }
  if (bottom.alpha == kFull) {
    for (auto c : {&P::red, &P::green, &P::blue}) {
      const int64_t b = bottom.*c;
      bottom.*c = C(b + ((h * (int64_t(top.*c) - b)) >> kShift));
    }
    return;
  }
  const int64_t c = ((kFull - h) * int64_t(bottom.alpha)) >> kShift, d = h + c;
  bottom.alpha = C(d);
  if constexpr (k8Bit) {
    const uint32_t q = (uint32_t(1) << 23) / uint32_t(d);
    const uint32_t round = 255u * ((uint32_t(1) << 23) - uint32_t(d) * q);
    for (auto ch : {&P::red, &P::green, &P::blue}) {
      const uint32_t sum = uint32_t(c) * bottom.*ch + uint32_t(h) * top.*ch;
      bottom.*ch = C((q * sum + round) >> 23);
    }
  } else {
    for (auto ch : {&P::red, &P::green, &P::blue})
      bottom.*ch = C((c * int64_t(bottom.*ch) + h * int64_t(top.*ch)) / d);
  }
}
