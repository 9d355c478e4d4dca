#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/pixels/PixelTypes.h"

// The final mix of one row: the effect's result r is pulled back toward the source s by
// the map weight. out = s + (r - s) * weight, weight = map * (1 - amount), amount the
// "Mix with Original" fraction.
namespace MixLine {

// The float mix's weight map x keep, and whether alpha mixes: amount 0..1 mixes all four
// samples, outside 0..1 only the colours.
struct Weighting {
  float keep;
  bool alpha;
};
inline Weighting WeightingOf(float amount) {
  const float keep = 1.0f - amount;
  if (amount == 0.0f || (keep >= 0.0f && keep <= 1.0f)) return {amount == 0.0f ? 1.0f : keep, true};
  return {keep, false};
}

// Float: amount 0..1. Outside 0..1 only the colours mix; the result's alpha stays.
inline void Normalize(const PixFloat* s, PixFloat* r, const float* m, int n, float amount) {
  const Weighting mix = WeightingOf(amount);
  const float k = mix.keep;
  if (mix.alpha) {
    for (int x = 0; x < n; ++x) {
      const float w = m[x] * k;
      r[x].alpha = s[x].alpha + (r[x].alpha - s[x].alpha) * w;
      r[x].red = s[x].red + (r[x].red - s[x].red) * w;
      r[x].green = s[x].green + (r[x].green - s[x].green) * w;
      r[x].blue = s[x].blue + (r[x].blue - s[x].blue) * w;
    }
    return;
  }
  for (int x = 0; x < n; ++x) {
    const float w = m[x] * k;
    r[x].red = s[x].red + (r[x].red - s[x].red) * w;
    r[x].green = s[x].green + (r[x].green - s[x].green) * w;
    r[x].blue = s[x].blue + (r[x].blue - s[x].blue) * w;
  }
}

// Integer: map levels 0..1024, amount 0..1024. All four channels mix; an amount outside
// 0..1024 limits the results to 0..full.
template <typename P, int64_t kFull>
inline void NormalizeLevels(const P* s, P* r, const int32_t* m, int n, int32_t amount) {
  using C = decltype(P{}.alpha);
  auto mixAll = [&](auto channel) {
    for (int x = 0; x < n; ++x) {
      const int64_t sv = s[x].*channel, rv = r[x].*channel;
      r[x].*channel = C(sv + (((rv - sv) * m[x]) >> 10));
    }
  };
  if (amount == 0) {
    for (auto c : {&P::alpha, &P::red, &P::green, &P::blue}) mixAll(c);
    return;
  }
  const int64_t keep = 1024 - int64_t(amount);
  const bool limit = keep < 0 || keep > 1024;
  for (int x = 0; x < n; ++x) {
    const int64_t l = (keep * m[x]) >> 10;
    for (auto c : {&P::alpha, &P::red, &P::green, &P::blue}) {
      const int64_t sv = s[x].*c, rv = r[x].*c;
      int64_t v = sv + (((rv - sv) * l) >> 10);
      if (limit) v = std::clamp<int64_t>(v, 0, kFull);
      r[x].*c = C(v);
    }
  }
}

// Float alpha-aware mix: alpha mixes plainly, colours mix premultiplied and are divided
// back; where the mixed alpha is 0 the result's colours stay. Nothing happens for an
// amount outside 0..1.
inline void AlphaAware(const PixFloat* s, PixFloat* r, const float* m, int n, float amount) {
  const float keep = 1.0f - amount;
  if (amount != 0.0f && !(keep >= 0.0f && keep <= 1.0f)) return;
  const float k = amount == 0.0f ? 1.0f : keep;
  for (int x = 0; x < n; ++x) {
    const float w = m[x] * k;
    const float sa = s[x].alpha, ra = r[x].alpha;
    const float a = sa + (ra - sa) * w;
    r[x].alpha = a;
    if (a == 0.0f) continue;
    auto mix = [&](float sc, float rc) { return (sc * sa + (rc * ra - sc * sa) * w) / a; };
    r[x].red = mix(s[x].red, r[x].red);
    r[x].green = mix(s[x].green, r[x].green);
    r[x].blue = mix(s[x].blue, r[x].blue);
  }
}

// x * a / full, rounded: the exact division by 255 in the 8-bit build.
template <int64_t kFull>
inline int64_t Premultiply(int64_t x, int64_t a) {
  if constexpr (kFull == 255) {
    const int64_t t = x * a + 128;
    return (t + t / 256) >> 8;
  } else {
    return (x * a + kFull / 2) / kFull;
  }
}

// Integer alpha-aware mix with the level weight of NormalizeLevels; runs for every amount,
// the results limited to 0..full. Weights 0 and 1024 give the source and the result
// exactly (the premultiplied round trip would lose low bits at small alphas).
template <typename P, int64_t kFull>
inline void AlphaAwareLevels(const P* s, P* r, const int32_t* m, int n, int32_t amount) {
  using C = decltype(P{}.alpha);
  const int64_t keep = 1024 - int64_t(amount);
  for (int x = 0; x < n; ++x) {
    const int64_t l = amount == 0 ? int64_t(m[x]) : (keep * m[x]) >> 10;
    if (l == 0) r[x] = s[x];
    if (l == 0 || l == 1024) continue;
    const int64_t sa = s[x].alpha, ra = r[x].alpha;
    const int64_t a = std::clamp<int64_t>(sa + (((ra - sa) * l) >> 10), 0, kFull);
    r[x].alpha = C(a);
    if (a == 0) continue;
    for (auto c : {&P::red, &P::green, &P::blue}) {
      const int64_t ps = Premultiply<kFull>(s[x].*c, sa), pr = Premultiply<kFull>(r[x].*c, ra);
      const int64_t pm = ps + (((pr - ps) * l) >> 10);
      r[x].*c = C(std::clamp<int64_t>(pm * kFull / a, 0, kFull));
    }
  }
}

}  // namespace MixLine
