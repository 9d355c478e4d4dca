// Laying one straight-alpha pixel over another in the arithmetic
// of each pixel depth: floats in the float build, shifts and integer quotients otherwise.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

namespace griddler {

// a over b, both straight alpha.
inline Pix Over(const Pix& a, const Pix& b) {
  constexpr auto F = BuildTraits::kWhite;
  // After these two returns both alphas are above 0, so the sums divided by below cannot be zero.
  if (a.alpha == 0) return b;
  if (a.alpha == F || b.alpha == 0) return a;
  Pix out;
#if defined(KRV_BUILD_FLOAT)
  const float aa = a.alpha;
  // Over an opaque pixel the result stays opaque, and a plain blend by a's alpha needs no
  // division.
  if (b.alpha == F) {
    out.alpha = F;
    out.red = b.red + (a.red - b.red) * aa;
    out.green = b.green + (a.green - b.green) * aa;
    out.blue = b.blue + (a.blue - b.blue) * aa;
    return out;
  }
  const float k = (1.0f - aa) * b.alpha;
  const float sum = aa + k;
  out.alpha = sum;
  out.red = (aa * a.red + k * b.red) / sum;
  out.green = (aa * a.green + k * b.green) / sum;
  out.blue = (aa * a.blue + k * b.blue) / sum;
#else
  using C = BuildTraits::Channel;
  constexpr int kShift = BuildTraits::kAlphaShift;
  const int64_t aa = a.alpha;
  if (b.alpha == F) {
    // The difference is negative when a is darker than b; the shift then rounds down, not toward
    // zero.
    auto mix = [aa](int64_t A, int64_t B) { return static_cast<C>(B + (((A - B) * aa) >> kShift)); };
    out.alpha = F;
    out.red = mix(a.red, b.red);
    out.green = mix(a.green, b.green);
    out.blue = mix(a.blue, b.blue);
    return out;
  }
  // The share of b that still shows through a.
  const int64_t k = ((int64_t(F) - aa) * b.alpha) >> kShift;
  const int64_t sum = aa + k;
#if defined(KRV_BUILD_8BIT)
  // The truncated reciprocal replaces a division per channel and can land below the exact
  // quotient: with aa and k both 100 and both colours 200, 65536 / 200 gives 327 and the result is
  // 199.
  const int64_t reciprocal = 65536 / sum;
  auto mix = [&](int64_t A, int64_t B) { return static_cast<C>((reciprocal * (aa * A + k * B)) >> 16); };
#else
  auto mix = [&](int64_t A, int64_t B) { return static_cast<C>((aa * A + k * B) / sum); };
#endif
  out.alpha = static_cast<C>(sum);
  out.red = mix(a.red, b.red);
  out.green = mix(a.green, b.green);
  out.blue = mix(a.blue, b.blue);
#endif
  return out;
}

}  // namespace griddler
