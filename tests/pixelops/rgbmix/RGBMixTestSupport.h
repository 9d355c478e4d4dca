#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "image/BuildPixel.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"

// Pixels and images on the build's scale, written as fractions of full.
namespace MixTest {

inline constexpr bool kFloat = std::is_same_v<Pix, PixFloat>;
inline constexpr double kFull = double(BuildTraits::kWhiteLevel);

inline Pix Make(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }
inline double Frac(BuildTraits::Channel v) { return double(v) / kFull; }
// Tolerance of n 8-bit steps in fractions (a float build gets a small absolute tolerance).
inline double Steps(double n) { return kFloat ? 1e-5 : n / 255.0 + 0.5 / kFull; }

inline ::testing::AssertionResult Near(const Pix& got, double a, double r, double g, double b, double tol) {
  const double want[4] = {a, r, g, b};
  const double have[4] = {Frac(got.alpha), Frac(got.red), Frac(got.green), Frac(got.blue)};
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(want[i] - have[i]) <= tol))
      return ::testing::AssertionFailure() << "channel " << i << ": got " << have[i] << " want " << want[i];
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult Near(const Pix& got, const Pix& want, double tol) {
  return Near(got, Frac(want.alpha), Frac(want.red), Frac(want.green), Frac(want.blue), tol);
}

inline Pix At(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }
inline Pix& Ref(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }

// A deterministic pixel of fractions in 0..1 (alpha lo..1).
inline Pix Noise(uint32_t seed, double alphaLow = 0.0) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  const double a = alphaLow + (1.0 - alphaLow) * next();
  return Make(a, next(), next(), next());
}

template <typename F>
void Fill(const PixWorld& w, F f) {
  for (int y = 0; y < w.GetHeight(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) Ref(w, x, y) = f(x, y);
}

// A source and a layer wider than the rows' chunks, with opaque and transparent columns
// among soft ones.
struct SoftLayers {
  PixWorld source, layer;
  SoftLayers(int w, int h) : source(w, h), layer(w, h) {
    Fill(source, [](int x, int y) {
      Pix p = Noise(uint32_t(x * 37 + y * 5 + 2), 0.2);
      if (x % 7 == 0) p.alpha = BuildTraits::kWhite;
      if (x % 11 == 0) p.alpha = 0;
      return p;
    });
    Fill(layer, [](int x, int y) {
      Pix p = Noise(uint32_t(x * 3 + y * 101 + 9), 0.0);
      if (x % 5 == 0) p.alpha = BuildTraits::kWhite;
      if (x % 13 == 0) p.alpha = 0;
      return p;
    });
  }
};

// Alphas every in-front case meets: opaque, nearly so, soft, transparent, and in the float
// build beyond 0..1 and not a number.
inline std::vector<double> EdgeAlphas() {
  std::vector<double> alphas = {1.0, 0.999, 0.5, 0.25, 0.0};
  if (kFloat) alphas.insert(alphas.end(), {1.5, -0.5, std::numeric_limits<double>::quiet_NaN()});
  return alphas;
}

// One-row bottom and top images holding every pair of the alphas (bottom alpha i, top alpha
// j at column i * count + j) on noise colours.
inline void PairAlphas(const std::vector<double>& alphas, const PixWorld& bottom, const PixWorld& top) {
  for (size_t i = 0; i < alphas.size(); ++i)
    for (size_t j = 0; j < alphas.size(); ++j) {
      const int x = int(i * alphas.size() + j);
      Pix b = Noise(uint32_t(x * 7 + 1)), t = Noise(uint32_t(x * 13 + 5));
      b.alpha = Make(alphas[i], 0, 0, 0).alpha;
      t.alpha = Make(alphas[j], 0, 0, 0).alpha;
      Ref(bottom, x, 0) = b;
      Ref(top, x, 0) = t;
    }
}

inline bool SameWorld(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (!SamePixel(At(a, x, y), At(b, x, y))) return false;
  return true;
}

}  // namespace MixTest
