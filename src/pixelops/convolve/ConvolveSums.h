#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

// The sums every convolution of this build accumulates, and how they become pixels again.
// Float sums are doubles (running and prefix sums of a 4K row stay exact to far below a
// float's step); integer sums are 64-bit, so alpha × colour × weight never wraps.
namespace Convolve {

#if defined(KRV_BUILD_FLOAT)
using Acc = double;
#else
using Acc = int64_t;
#endif
using Chan = BuildTraits::Channel;
inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr Acc kFull = Acc(kBuildWhiteLevel);

struct Sums {
  Acc a, r, g, b;
  Sums& operator+=(const Sums& o) {
    a += o.a, r += o.r, g += o.g, b += o.b;
    return *this;
  }
};

inline Sums Difference(const Sums& x, const Sums& y) { return {x.a - y.a, x.r - y.r, x.g - y.g, x.b - y.b}; }
inline void AddScaled(Sums& to, Acc w, const Sums& s) {
  to.a += w * s.a, to.r += w * s.r, to.g += w * s.g, to.b += w * s.b;
}

// A float sample as the sums take it: not-a-number counts as 0 and magnitudes stop at 1e6, so
// one bad sample cannot poison the prefix sums of the rest of its line (nor cancel their
// precision: a double keeps 1e-10 beside 1e6).
inline Acc Sample(Chan v) {
#if defined(KRV_BUILD_FLOAT)
  return std::isnan(v) ? 0.0 : std::clamp(Acc(v), -1e6, 1e6);
#else
  return Acc(v);
#endif
}

// Alpha with alpha-weighted colours: an opaque pixel adds its colours unchanged, a clear one
// none.
inline Sums Premultiplied(const Pix& p) {
  const Acc a = Sample(p.alpha);
  if constexpr (!kInteger)
    if (a == 1.0) return {a, Sample(p.red), Sample(p.green), Sample(p.blue)};
  return {a, a * Sample(p.red), a * Sample(p.green), a * Sample(p.blue)};
}
// The colours alone; alpha does not take part.
inline Sums Colours(const Pix& p) { return {0, Sample(p.red), Sample(p.green), Sample(p.blue)}; }

inline Chan ToChannel(Acc v) {
  if constexpr (kInteger) return Chan(std::clamp<Acc>(v, 0, kFull));
  else return Chan(v);
}

// n / d, rounded to nearest for the integer builds (d > 0).
inline Acc Divide(Acc n, Acc d) {
  if constexpr (kInteger) return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  else return n / d;
}

// Premultiplied sums under a divisor: alpha = alpha sum / divisor, colours = colour sums /
// alpha sum; a zero alpha sum is the transparent pixel.
inline Pix FinishBetterAlpha(const Sums& s, Acc divisor) {
  if (s.a <= 0) return Pix::Transparent;
  Pix p;
#if defined(KRV_BUILD_FLOAT)
  // One division instead of four: the colours share the alpha sum's reciprocal.
  const double inverse = 1.0 / s.a;
  p.alpha = float(s.a / divisor);
  p.red = float(s.r * inverse), p.green = float(s.g * inverse), p.blue = float(s.b * inverse);
  return p;
#endif
  p.alpha = ToChannel(Divide(s.a, divisor));
  p.red = ToChannel(Divide(s.r, s.a));
  p.green = ToChannel(Divide(s.g, s.a));
  p.blue = ToChannel(Divide(s.b, s.a));
  return p;
}

// Colour sums under a divisor, full alpha. Signed divisors (kernels with negative taps) keep
// their sign; the integer builds limit the result to 0 .. full.
inline Pix FinishOpaque(const Sums& s, Acc divisor) {
  if (divisor < 0) return FinishOpaque({-s.a, -s.r, -s.g, -s.b}, -divisor);
  Pix p;
#if defined(KRV_BUILD_FLOAT)
  const double inverse = 1.0 / divisor;
  p.alpha = 1.0f;
  p.red = float(s.r * inverse), p.green = float(s.g * inverse), p.blue = float(s.b * inverse);
  return p;
#endif
  p.alpha = Chan(kFull);
  p.red = ToChannel(Divide(s.r, divisor));
  p.green = ToChannel(Divide(s.g, divisor));
  p.blue = ToChannel(Divide(s.b, divisor));
  return p;
}

inline Pix* RowOf(const PixWorld& world, long y) {
  return reinterpret_cast<Pix*>(static_cast<uint8_t*>(world.GetBaseAddress()) + y * world.GetRowBytes());
}

// A zero divisor divides by 1.
inline Acc CorrectSum(Acc sum) { return sum == 0 ? Acc(1) : sum; }

}  // namespace Convolve
