#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

// Source images and an independent reference for the area samplers: every pixel's coverage
// is the overlap of the footprint with the pixel's square, summed pixel by pixel in double
// precision, with the parts outside the image counted as transparent area.
namespace resampletest {

inline constexpr double kFull = static_cast<double>(kBuildWhiteLevel);

// A pixel from fractions of full scale (rounded to the build's levels).
inline Pix MakePixel(double a, double r, double g, double b) {
  auto c = [](double v) -> BuildTraits::Channel {
    if constexpr (BuildTraits::kIsInteger) return static_cast<BuildTraits::Channel>(std::lround(v * kFull));
    else return static_cast<float>(v);
  };
  Pix p;
  p.alpha = c(a);
  p.red = c(r);
  p.green = c(g);
  p.blue = c(b);
  return p;
}

inline Pix& At(const PixWorld& world, int x, int y) {
  return reinterpret_cast<Pix*>(static_cast<uint8_t*>(world.GetBaseAddress()) + y * world.GetRowBytes())[x];
}

// A world of random pixels: a quarter fully transparent, a quarter opaque, the rest between.
inline void FillRandom(const PixWorld& world, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int y = 0; y < world.GetHeight(); ++y)
    for (int x = 0; x < world.GetWidth(); ++x) {
      const double pick = unit(random);
      const double a = pick < 0.25 ? 0.0 : (pick < 0.5 ? 1.0 : unit(random));
      At(world, x, y) = MakePixel(a, unit(random), unit(random), unit(random));
    }
}

inline void FillWith(const PixWorld& world, Pix p) {
  for (int y = 0; y < world.GetHeight(); ++y)
    for (int x = 0; x < world.GetWidth(); ++x) At(world, x, y) = p;
}

// The pixel as fractions of full scale.
struct Fractions {
  double a = 0, r = 0, g = 0, b = 0;
};
inline Fractions ToFractions(const Pix& p) {
  return Fractions{double(p.alpha) / kFull, double(p.red) / kFull, double(p.green) / kFull, double(p.blue) / kFull};
}

// The reference pixel of the footprint [x0, x1) x [y0, y1) in 1/256 pixel: coverage-weighted,
// alpha-weighted mean colour and the covered alpha fraction; transparent without weight.
// With opaque, every pixel inside counts as fully opaque.
inline Fractions ReferenceArea(const PixWorld& world, int64_t x0, int64_t x1, int64_t y0, int64_t y1,
                               bool opaque = false) {
  double area = double(x1 - x0) * double(y1 - y0) / 65536.0;
  double alpha = 0, r = 0, g = 0, b = 0;
  const int64_t width = world.GetWidth(), height = world.GetHeight();
  for (int64_t y = std::max<int64_t>(0, y0 >> 8); y <= std::min<int64_t>(height - 1, y1 >> 8); ++y) {
    const double cy = double(std::max<int64_t>(0, std::min(y1, 256 * y + 256) - std::max(y0, 256 * y))) / 256.0;
    for (int64_t x = std::max<int64_t>(0, x0 >> 8); x <= std::min<int64_t>(width - 1, x1 >> 8); ++x) {
      const double cx = double(std::max<int64_t>(0, std::min(x1, 256 * x + 256) - std::max(x0, 256 * x))) / 256.0;
      const Fractions p = ToFractions(At(world, int(x), int(y)));
      const double k = cx * cy * (opaque ? 1.0 : p.a);
      alpha += k;
      r += k * p.r;
      g += k * p.g;
      b += k * p.b;
    }
  }
  if (alpha <= 0 || area <= 0) return Fractions{};
  return Fractions{std::min(alpha / area, 1.0), r / alpha, g / alpha, b / alpha};
}

// The footprint ResamplePix samples, by its rules: half-sizes limited to 8, edges truncated
// toward zero in 1/256 pixel, footprints under one pixel widened symmetrically. False when
// the footprint misses the image before widening (transparent).
inline bool FootprintOf(const PixWorld& world, float x, float y, float hw, float hh, int64_t& x0, int64_t& x1,
                        int64_t& y0, int64_t& y1) {
  hw = std::min(hw, 8.0f);
  hh = std::min(hh, 8.0f);
  x0 = int64_t((x - hw) * 256.0f);
  x1 = int64_t((x + hw) * 256.0f);
  y0 = int64_t((y - hh) * 256.0f);
  y1 = int64_t((y + hh) * 256.0f);
  if (x1 < 0 || x0 >= world.GetWidth() * 256 || y1 < 0 || y0 >= world.GetHeight() * 256) return false;
  if (x1 - x0 <= 255) {
    const int64_t pad = (257 - (x1 - x0)) >> 1;
    x0 -= pad;
    x1 += pad;
  }
  if (y1 - y0 <= 255) {
    const int64_t pad = (257 - (y1 - y0)) >> 1;
    y0 -= pad;
    y1 += pad;
  }
  return true;
}

// Tolerance per channel, as a fraction of full: float rounding, or one level plus the
// truncation of the integer row sums.
inline double Tolerance() { return BuildTraits::kIsInteger ? 1.01 / kFull : 2e-5; }

inline void ExpectNear(const Pix& got, const Fractions& want, const char* what) {
  const Fractions g = ToFractions(got);
  EXPECT_NEAR(g.a, want.a, Tolerance()) << what << " alpha";
  if (want.a > 0 && got.alpha != 0) {
    EXPECT_NEAR(g.r, want.r, Tolerance()) << what << " red";
    EXPECT_NEAR(g.g, want.g, Tolerance()) << what << " green";
    EXPECT_NEAR(g.b, want.b, Tolerance()) << what << " blue";
  }
}

inline bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Equal in the integer builds; within float rounding (a colour times its alpha, divided by
// it again) in the float build.
inline bool SameWithinRounding(const Pix& a, const Pix& b) {
  if constexpr (BuildTraits::kIsInteger) {
    return Same(a, b);
  } else {
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y)); };
    return near(a.alpha, b.alpha) && near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
  }
}

}  // namespace resampletest
