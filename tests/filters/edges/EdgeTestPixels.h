// Pixels as the edge filters' tests read and write them: fractions of white, the worker count
// of a test, whole frames compared bit for bit, and frames checked to be defined.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "compat/Multiprocessing.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace edgetest {

// alpha, red, green, blue as fractions of white
using Px = std::array<double, 4>;

constexpr double kWhite = double(BuildTraits::kWhite);
constexpr bool kInteger = BuildTraits::kIsInteger;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

inline BuildTraits::Channel Units(double v) {
  if constexpr (kInteger) return BuildTraits::Channel(std::lround(std::clamp(v, 0.0, 1.0) * kWhite));
  else return BuildTraits::Channel(v);
}

inline Pix MakePix(const Px& f) {
  Pix p;
  p.alpha = Units(f[0]);
  p.red = Units(f[1]);
  p.green = Units(f[2]);
  p.blue = Units(f[3]);
  return p;
}

inline Px At(const PixWorld& world, int x, int y) {
  const Pix& p = world.Line(y).pixels[x];
  return {double(p.alpha) / kWhite, double(p.red) / kWhite, double(p.green) / kWhite, double(p.blue) / kWhite};
}

inline bool SameBits(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, size_t(a.GetWidth()) * sizeof(Pix)) != 0) return false;
  return true;
}

// Every channel a number, alpha within 0 .. 1.
inline void ExpectDefined(const PixWorld& image) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const Px p = At(image, x, y);
      for (double c : p) ASSERT_TRUE(std::isfinite(c)) << x << "," << y;
      ASSERT_GE(p[0], 0.0);
      ASSERT_LE(p[0], 1.0 + 1e-6);
    }
}

// An opaque frame of one colour.
inline PixWorld Opaque(int w, int h) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) world.Line(y).pixels[x] = MakePix({1, 0.7, 0.5, 0.3});
  return world;
}

}  // namespace edgetest
