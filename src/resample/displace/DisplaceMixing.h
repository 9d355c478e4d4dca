#pragma once

#include <cmath>
#include <cstdint>

#include "image/PixelTraits.h"

// The integer pixel mixers of the displacers: fixed weights in 1/256 over up to four taps,
// colour weighted by alpha, and the four ways of laying a mixed pixel onto a destination.
// Every right shift is on signed or unsigned integers and rounds towards minus infinity
// (C++20 defines >> on negative values as floor); no division of a negative value is made.
namespace displace {

// How a mixed pixel is laid onto the destination pixel.
enum PixelDisplacerCompositeType : int32_t {
  kPixelDisplacerMix = 0,        // destination becomes the mix
  kPixelDisplacerOverColor = 1,  // mix over the background colour, opaque result
  kPixelDisplacerOverOpaque = 2, // mix over the destination colour, its alpha kept
  kPixelDisplacerComposite = 3,  // mix composited over the destination
};

// Four deflicker weights from a two-tap fraction v (0..256): the two-tap weights convolved
// with [1, 2, 1] / 4, on the line above, the line, the line below and the one after.
struct DeflickerWeights {
  uint32_t w[4];
};

inline uint32_t RoundHalfAway(double x) {
  float f = float(x);
  return uint32_t(f > 0 ? std::trunc(f + 0.5f) : std::trunc(f - 0.5f));
}

inline DeflickerWeights MakeDeflickerWeights(uint32_t v) {
  DeflickerWeights d{};
  d.w[0] = RoundHalfAway(0.25 * v);
  d.w[1] = RoundHalfAway(0.5 * v + 0.25 * (256.0 - v));
  d.w[2] = RoundHalfAway(0.25 * v + 0.5 * (256.0 - v));
  if (d.w[0] + d.w[1] + d.w[2] > 256u) {
    d.w[2] = 256u - d.w[0] - d.w[1];
    d.w[3] = 0;
  } else {
    d.w[3] = 256u - d.w[0] - d.w[1] - d.w[2];
  }
  return d;
}

template <typename P>
struct Mixer {
  using Traits = PixelTraits<P>;
  using Channel = typename Traits::Channel;
  static_assert(Traits::kIsInteger, "the displacer mixers are integer arithmetic");
  static constexpr int32_t kFull = int32_t(Traits::kWhiteLevel);
  static constexpr bool kEight = Traits::kWhiteLevel == 255;

  static P Make(int32_t a, int32_t r, int32_t g, int32_t b) {
    P p;
    p.alpha = Channel(a);
    p.red = Channel(r);
    p.green = Channel(g);
    p.blue = Channel(b);
    return p;
  }
  static P Transparent() { return Make(0, 0, 0, 0); }
  static bool Equal(const P& x, const P& y) {
    return x.alpha == y.alpha && x.red == y.red && x.green == y.green && x.blue == y.blue;
  }
  static P WithAlpha(const P& c, int32_t a) { return Make(a, c.red, c.green, c.blue); }

  // X moved towards Y by alpha m (0..F), rounding down also when Y < X.
  static int32_t Blend(int32_t x, int32_t y, int32_t m) {
    return x + ((m * (y - x)) >> Traits::kAlphaShift);
  }

  // Colour channels sum_i (weight_i * channel_i) / total: in the 8-bit build through one
  // reciprocal of the total, in the 16-bit build by integer division (all terms >= 0).
  static P WeightedColour(const uint32_t* weight, const P* tap, int n, uint32_t total, int32_t alpha) {
    uint32_t s[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
      s[0] += weight[i] * tap[i].red;
      s[1] += weight[i] * tap[i].green;
      s[2] += weight[i] * tap[i].blue;
    }
    if constexpr (kEight) {
      // A 32-bit reciprocal: one of 23 bits darkens by up to 255 * total / 2^23, two levels.
      const uint64_t recip = (uint64_t(1) << 32) / total;
      return Make(alpha, int32_t((recip * s[0]) >> 32), int32_t((recip * s[1]) >> 32),
                  int32_t((recip * s[2]) >> 32));
    } else {
      return Make(alpha, int32_t(s[0] / total), int32_t(s[1] / total), int32_t(s[2] / total));
    }
  }

  // Colour of taps sharing one alpha: (sum w * C) >> 8.
  static P EvenColour(const uint32_t* weight, const P* tap, int n, int32_t alpha) {
    uint32_t s[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
      s[0] += weight[i] * tap[i].red;
      s[1] += weight[i] * tap[i].green;
      s[2] += weight[i] * tap[i].blue;
    }
    return Make(alpha, int32_t(s[0] >> 8), int32_t(s[1] >> 8), int32_t(s[2] >> 8));
  }

  static bool AllEqual(const P* tap, int n) {
    for (int i = 1; i < n; ++i)
      if (!Equal(tap[i], tap[0])) return false;
    return true;
  }
  static bool SameAlpha(const P* tap, int n) {
    for (int i = 1; i < n; ++i)
      if (tap[i].alpha != tap[0].alpha) return false;
    return true;
  }

  // The alpha-weighted mix of n taps whose weights add up to 256. Sets `weighted` when the
  // taps' alphas differ (the mix then came from S = sum w * A).
  static P MixN(const uint32_t* weight, const P* tap, int n, bool* weighted = nullptr) {
    if (weighted) *weighted = false;
    if (AllEqual(tap, n)) return tap[0];
    if (SameAlpha(tap, n)) return EvenColour(weight, tap, n, tap[0].alpha);
    if (weighted) *weighted = true;
    uint32_t s = 0;
    for (int i = 0; i < n; ++i) s += weight[i] * tap[i].alpha;
    if constexpr (kEight) {
      if (s == 0) return Transparent();
      uint32_t wa[4];
      for (int i = 0; i < n; ++i) wa[i] = weight[i] * tap[i].alpha;
      return WeightedColour(wa, tap, n, s, int32_t(s >> 8));
    } else {
      uint32_t total = s >> 8;
      if (total == 0) return Transparent();
      uint32_t wa[4];
      for (int i = 0; i < n; ++i) wa[i] = (weight[i] * tap[i].alpha) >> 8;
      return WeightedColour(wa, tap, n, total, int32_t(total));
    }
  }

  // The two-tap mix: `first` weighted f, `second` weighted 256 - f. When both weighted
  // alphas round to 0 the colour is the first tap's (an undefined colour otherwise).
  static P Mix2(const P& first, const P& second, int32_t f, bool* weighted = nullptr) {
    const P tap[2] = {first, second};
    const uint32_t weight[2] = {uint32_t(f), uint32_t(256 - f)};
    if (weighted) *weighted = false;
    if (AllEqual(tap, 2)) return first;
    if (SameAlpha(tap, 2)) return EvenColour(weight, tap, 2, first.alpha);
    if (weighted) *weighted = true;
    if (second.alpha == 0) return WithAlpha(first, int32_t((uint32_t(first.alpha) * weight[0]) >> 8));
    if (first.alpha == 0) return WithAlpha(second, int32_t((uint32_t(second.alpha) * weight[1]) >> 8));
    uint32_t wa[2] = {(uint32_t(first.alpha) * weight[0]) >> 8, (uint32_t(second.alpha) * weight[1]) >> 8};
    int32_t alpha = int32_t(second.alpha) + (((int32_t(first.alpha) - int32_t(second.alpha)) * f) >> 8);
    uint32_t total = wa[0] + wa[1];
    if (total == 0) return WithAlpha(first, alpha);
    return WeightedColour(wa, tap, 2, total, alpha);
  }

  // The three-tap deflicker filter with weights 64, 128, 64.
  static P MixDeflicker(const P& upper, const P& middle, const P& lower, bool* weighted = nullptr) {
    const P tap[3] = {upper, middle, lower};
    if (AllEqual(tap, 3)) {
      if (weighted) *weighted = false;
      return middle;
    }
    if (SameAlpha(tap, 3)) {
      if (weighted) *weighted = false;
      return Make(middle.alpha, (upper.red + 2 * middle.red + lower.red) >> 2,
                  (upper.green + 2 * middle.green + lower.green) >> 2,
                  (upper.blue + 2 * middle.blue + lower.blue) >> 2);
    }
    static constexpr uint32_t kWeights[3] = {64, 128, 64};
    return MixN(kWeights, tap, 3, weighted);
  }

  // The opaque mix: colour by weight alone, alpha full.
  static P OpaqueMixN(const uint32_t* weight, const P* tap, int n) { return EvenColour(weight, tap, n, kFull); }
  static P OpaqueMix2(const P& first, const P& second, int32_t f) {
    auto mix = [f](int32_t c1, int32_t c2) { return c2 + ((f * (c1 - c2)) >> 8); };
    return Make(kFull, mix(first.red, second.red), mix(first.green, second.green), mix(first.blue, second.blue));
  }
  static P OpaqueDeflicker(const P& upper, const P& middle, const P& lower) {
    return Make(kFull, (upper.red + 2 * middle.red + lower.red) >> 2,
                (upper.green + 2 * middle.green + lower.green) >> 2,
                (upper.blue + 2 * middle.blue + lower.blue) >> 2);
  }

  // m over the background colour b; `testEmpty` false blends even an empty mix (the two-tap
  // mix of taps with different alphas), which then gives b's colour at full alpha.
  static void LayOverColor(P* d, const P& m, const P& b, bool testEmpty = true) {
    int32_t a = m.alpha;
    if (a == 0 && testEmpty) {
      *d = b;
    } else if (a == kFull) {
      *d = m;
    } else {
      *d = Make(kFull, Blend(b.red, m.red, a), Blend(b.green, m.green, a), Blend(b.blue, m.blue, a));
    }
  }

  // m over the destination's colour; the destination's alpha is kept.
  static void LayOverOpaque(P* d, const P& m) {
    int32_t a = m.alpha;
    if (a == 0) return;
    if (a == kFull) {
      *d = m;
      return;
    }
    *d = Make(d->alpha, Blend(d->red, m.red, a), Blend(d->green, m.green, a), Blend(d->blue, m.blue, a));
  }

  // Straight-alpha "over": top composited over the destination, alphas combined.
  static void Composite(P* d, const P& top) {
    int32_t a = top.alpha;
    if (a == 0) return;
    if (a == kFull || d->alpha == 0) {
      *d = top;
      return;
    }
    if (d->alpha == kFull) {
      *d = Make(kFull, Blend(d->red, top.red, a), Blend(d->green, top.green, a), Blend(d->blue, top.blue, a));
      return;
    }
    int32_t under = ((kFull - a) * int32_t(d->alpha)) >> Traits::kAlphaShift;
    uint32_t total = uint32_t(a + under);
    auto mix = [&](uint32_t dc, uint32_t tc) -> int32_t {
      uint64_t sum = uint64_t(under) * dc + uint64_t(a) * tc;
      if constexpr (kEight) return int32_t(((uint64_t(65536) / total) * sum) >> 16);
      else return int32_t(sum / total);
    };
    *d = Make(int32_t(total), mix(d->red, top.red), mix(d->green, top.green), mix(d->blue, top.blue));
  }

  static void Lay(P* d, const P& m, PixelDisplacerCompositeType type, const P& background, bool testEmpty = true) {
    switch (type) {
      case kPixelDisplacerMix: *d = m; break;
      case kPixelDisplacerOverColor: LayOverColor(d, m, background, testEmpty); break;
      case kPixelDisplacerOverOpaque: LayOverOpaque(d, m); break;
      case kPixelDisplacerComposite: Composite(d, m); break;
    }
  }
};

}  // namespace displace
