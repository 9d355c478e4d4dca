#pragma once

#include <cmath>
#include <type_traits>
#include <vector>

#include "image/BuildPixel.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/blend/ApplyPixelLine.h"

// Values on the build's scale from fractions of full (rounded in the integer builds).
namespace BlendTest {

inline constexpr bool kFloatBuild = std::is_same_v<Pix, PixFloat>;
inline constexpr bool k8BitBuild = std::is_same_v<Pix, Pix32>;

inline PixelTraits<Pix>::Channel Level(double unit) {
  if constexpr (kFloatBuild) return float(unit);
  else return PixelTraits<Pix>::Channel(std::lround(unit * double(PixelTraits<Pix>::kWhiteLevel)));
}
inline Pix Make(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }
// One 8-bit channel step on the build's scale: tolerances are written in 8-bit steps.
inline double Step() { return double(PixelTraits<Pix>::kWhiteLevel) / 255.0; }
inline ApplyAmount Amount(double unit) {
  if constexpr (kFloatBuild) return float(unit);
  else return ApplyAmount(std::lround(unit * double(kApplyAmountFull)));
}

// A world of the given size filled from f(x, y).
template <typename F>
void FillWorld(const PixWorld& w, F f) {
  for (int y = 0; y < w.GetHeight(); ++y) {
    Pix* row = w.Line(y).pixels;
    for (int x = 0; x < w.GetWidth(); ++x) row[x] = f(x, y);
  }
}
inline Pix At(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }

inline bool Same(const Pix& a, const Pix& b) { return SamePixel(a, b); }

// A pixel of type P from raw channel values (alpha, red, green, blue).
template <typename P>
P RawPix(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  using C = decltype(P{}.alpha);
  P p;
  p.alpha = C(a), p.red = C(r), p.green = C(g), p.blue = C(b);
  return p;
}

// The generator state whose next draw yields k (0..32767).
inline StdRand RandBeforeDraw(uint32_t k) {
  uint32_t inv = 1103515245u;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inv *= 2u - 1103515245u * inv;
  return StdRand((uint32_t(k << 16) - 12345u) * inv);
}

}  // namespace BlendTest
