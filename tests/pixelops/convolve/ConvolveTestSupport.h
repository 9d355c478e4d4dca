#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/blur/ConvolutionKernel.h"

// Images of this build's pixels with random content, direct access, and brute-force
// renormalised convolutions the renderers are checked against.
namespace ConvolveTest {

inline constexpr double kFull = double(kBuildWhiteLevel);
// Allowed difference from the double reference, in this build's units.
inline constexpr double kTolerance = BuildTraits::kIsInteger ? 1.01 : 2e-5;

inline Pix& At(const PixWorld& w, long x, long y) {
  return reinterpret_cast<Pix*>(static_cast<uint8_t*>(w.GetBaseAddress()) + y * w.GetRowBytes())[x];
}

struct Px {
  double a, r, g, b;
};
inline Px Get(const PixWorld& w, long x, long y) {
  const Pix& p = At(w, x, y);
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}
inline Pix Make(double a, double r, double g, double b) {
  Pix p;
  using C = BuildTraits::Channel;
  auto c = [](double v) { return BuildTraits::kIsInteger ? C(std::lround(v)) : C(v); };
  p.alpha = c(a), p.red = c(r), p.green = c(g), p.blue = c(b);
  return p;
}

// Random colours; alpha random, with runs of fully clear and fully opaque pixels.
inline void FillRandom(const PixWorld& w, unsigned seed, bool withAlpha) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (long y = 0; y < w.GetHeight(); ++y)
    for (long x = 0; x < w.GetWidth(); ++x) {
      double a = 1.0;
      if (withAlpha) {
        const double pick = u(rng);
        a = pick < 0.2 ? 0.0 : pick < 0.4 ? 1.0 : u(rng);
      }
      At(w, x, y) = Make(a * kFull, u(rng) * kFull, u(rng) * kFull, u(rng) * kFull);
    }
}

inline void FillConstant(const PixWorld& w, const Pix& p) {
  for (long y = 0; y < w.GetHeight(); ++y)
    for (long x = 0; x < w.GetWidth(); ++x) At(w, x, y) = p;
}

// The expected pixel from weighted sums: alpha-weighted (better alpha) or colours only.
struct Expect {
  double a = 0, r = 0, g = 0, b = 0, weight = 0;
  void Add(const Px& p, double w, bool better) {
    weight += w;
    if (better) {
      a += w * p.a;
      r += w * p.a * p.r, g += w * p.a * p.g, b += w * p.a * p.b;
    } else {
      r += w * p.r, g += w * p.g, b += w * p.b;
    }
  }
  Px Result(bool better) const {
    const double d = weight == 0 ? 1.0 : weight;
    if (!better) return {kFull, Limit(r / d), Limit(g / d), Limit(b / d)};
    if (a <= 0) return {0, 0, 0, 0};
    return {Limit(a / d), Limit(r / a), Limit(g / a), Limit(b / a)};
  }
  static double Limit(double v) { return BuildTraits::kIsInteger ? std::clamp(v, 0.0, kFull) : v; }
};

inline ::testing::AssertionResult Near(const Px& got, const Px& want, double tolerance = kTolerance) {
  const double d = std::max({std::fabs(got.a - want.a), std::fabs(got.r - want.r), std::fabs(got.g - want.g),
                             std::fabs(got.b - want.b)});
  const double scale = BuildTraits::kIsInteger ? 1.0 : std::max(1.0, std::fabs(want.a) + std::fabs(want.r));
  if (d <= tolerance * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.a << " " << got.r << " " << got.g << " " << got.b
                                       << " want " << want.a << " " << want.r << " " << want.g << " " << want.b;
}

// One pass of taps (centre (n-1)/2) along rows or columns, taps outside the image dropped
// from the sum and the divisor.
inline Px BruteOneD(const PixWorld& src, const std::vector<int>& taps, bool vertical, long x, long y, bool better) {
  const long n = long(taps.size()), c = (n - 1) / 2;
  Expect e;
  for (long k = 0; k < n; ++k) {
    const long sx = vertical ? x : x + k - c, sy = vertical ? y + k - c : y;
    if (sx < 0 || sy < 0 || sx >= src.GetWidth() || sy >= src.GetHeight()) continue;
    e.Add(Get(src, sx, sy), taps[size_t(k)], better);
  }
  return e.Result(better);
}

// A kernel of the given taps, centred on the middle one.
inline ConvolutionKernel KernelOf(const std::vector<int>& taps) {
  ConvolutionKernel k;
  std::copy(taps.begin(), taps.end(), k.weights.begin());
  k.length = int(taps.size());
  k.half = (k.length + 1) / 2;
  k.centre = (k.length - 1) / 2;
  k.sum = std::accumulate(taps.begin(), taps.end(), 0);
  k.built = true;
  return k;
}

}  // namespace ConvolveTest
