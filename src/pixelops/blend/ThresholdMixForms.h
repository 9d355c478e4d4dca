#pragma once

#include <algorithm>

#include "pixelops/blend/BlendMath.h"

// Pulling a result back toward its source, written once over the pixel type. Thresholds are
// in the build's amount units: 0..1 in the float build, channel steps in the integer builds,
// where a high of 256 (8-bit) or 32768 (16-bit) means no limit.
namespace ThresholdMixForms {

template <typename P>
using AmountOf = typename BlendMath<P>::Amount;

// A dead zone of width low (a difference smaller than low collapses to the source, a larger
// one is shortened by low), then a limit of +-high; all four channels.
template <typename P>
void MixLine(const P* source, P* result, int count, AmountOf<P> low, AmountOf<P> high) {
  using Math = BlendMath<P>;
  using V = typename Math::Value;
  const bool limit = high != Math::kAmountFull;
  const V lo = V(low), hi = V(high);
  auto one = [&](V s, V r) {
    if (lo != 0) {
      if (r > s + lo) r -= lo;
      else if (r < s - lo) r += lo;
      else r = s;
    }
    if (limit) r = std::max(std::min(r, s + hi), s - hi);
    return Math::Store(r);
  };
  for (int i = 0; i < count; ++i) {
    const P& s = source[i];
    P& r = result[i];
    r.red = one(s.red, r.red);
    r.green = one(s.green, r.green);
    r.blue = one(s.blue, r.blue);
    r.alpha = one(s.alpha, r.alpha);
  }
}

// R, G and B times ambient / 256; alpha untouched. The integer builds leave the line alone
// at 256.
template <typename P>
void MixAmbient(P* line, int count, int ambient) {
  using Math = BlendMath<P>;
  if constexpr (PixelTraits<P>::kIsInteger) {
    if (ambient == 256) return;
  }
  for (int i = 0; i < count; ++i) {
    line[i].red = Math::Ambient(line[i].red, ambient);
    line[i].green = Math::Ambient(line[i].green, ambient);
    line[i].blue = Math::Ambient(line[i].blue, ambient);
  }
}

}  // namespace ThresholdMixForms
