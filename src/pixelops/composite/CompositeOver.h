#pragma once

#include <algorithm>
#include <cstdint>

#include "image/PixelTypes.h"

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

// Integer builds: h on 0..full; rounded divisions.
template <typename P, int64_t kFull>
inline void PixelLevels(const P& t, P& d, int64_t h) {
  using C = decltype(P{}.alpha);
  if (h <= 0) return;
  if (h >= kFull) {
    d = t;
    return;
  }
  if (d.alpha == 0) {
    d = t;
    d.alpha = C(h);
    return;
  }
  if (d.alpha == kFull) {
    for (auto c : {&P::red, &P::green, &P::blue}) {
      const int64_t dv = d.*c, diff = int64_t(t.*c) - dv;
      d.*c = C(dv + (diff * h + (diff >= 0 ? kFull / 2 : -kFull / 2)) / kFull);
    }
    return;
  }
  const int64_t a = ((kFull - h) * d.alpha + kFull / 2) / kFull, sum = h + a;
  for (auto c : {&P::red, &P::green, &P::blue})
    d.*c = C(std::min<int64_t>((a * (d.*c) + h * (t.*c) + sum / 2) / sum, kFull));
  d.alpha = C(std::min<int64_t>(sum, kFull));
}

}  // namespace CompositeOver
