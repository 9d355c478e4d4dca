#pragma once

#include <algorithm>
#include <cstdint>

#include "image/PixelTraits.h"

// The Hue blend of a colour laid over a pixel, as the integer builds' colour-and-mask line
// form does it: the top keeps its hue and takes the bottom's chroma and luminance, with
// luma (77 R + 150 G + 29 B) >> 8 on the pixel's own full scale S. Unlike the two-line Hue
// mode, the scaled offsets are truncated and the bottom's luminance is used as it is.
template <typename P>
void ApplyPixelHue(P& top, const P& bottom) {
  static_assert(PixelTraits<P>::kIsInteger, "the float build blends its hue inline");
  using Channel = typename PixelTraits<P>::Channel;
  static constexpr int64_t kS = PixelTraits<P>::kWhiteLevel;
  auto luma = [](int64_t x, int64_t y, int64_t z) { return (77 * x + 150 * y + 29 * z) >> 8; };
  const int64_t R = top.red, G = top.green, B = top.blue;
  const int64_t r = bottom.red, g = bottom.green, b = bottom.blue;
  const int64_t C = std::max({R, G, B}) - std::min({R, G, B});
  const int64_t L = luma(r, g, b);
  auto store = [](int64_t v) { return Channel(std::clamp<int64_t>(v, 0, kS)); };
  if (C == 0) {
    top.red = top.green = top.blue = store(L);
    return;
  }
  float s = float(std::max({r, g, b}) - std::min({r, g, b})) / float(C);
  const int64_t m = luma(R, G, B);
  const int64_t dR = R - m, dG = G - m, dB = B - m;
  if (s > 1.0f) {
    for (int64_t d : {dR, dG, dB}) {
      if (d > 0) s = std::min(s, float(kS - L) / float(d));
      else if (d < 0) s = std::min(s, float(-L) / float(d));
    }
  }
  // |d| and s stay below 2^17 for any channel word, so the products fit.
  const int64_t iR = int64_t(float(dR) * s), iG = int64_t(float(dG) * s), iB = int64_t(float(dB) * s);
  const int64_t k = L - ((77 * iR + 150 * iG + 29 * iB) >> 8);
  top.red = store(iR + k);
  top.green = store(iG + k);
  top.blue = store(iB + k);
}
