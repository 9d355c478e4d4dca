// What the rain and snow renderer tests share: a 64 × 48 source whose columns run from opaque
// through half transparent to clear, pixels in double on the build's scale, the straight-alpha
// over and under blends and the matte accumulation written out in double, and the generator.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "image/PixWorld.h"

namespace weathertest {

using multipasstest::kInteger;
using multipasstest::kWhite;

constexpr int kW = 64, kH = 48;

struct Px {
  double a, r, g, b;
};

// The build's pixel of a 0-to-1 pixel, rounded.
inline Pix ToPix(const Px& p) {
  auto ch = [](double v) {
    if constexpr (kInteger) return BuildTraits::Channel(std::lround(std::clamp(v, 0.0, 1.0) * kWhite));
    else return BuildTraits::Channel(v);
  };
  Pix out;
  out.alpha = ch(p.a);
  out.red = ch(p.r);
  out.green = ch(p.g);
  out.blue = ch(p.b);
  return out;
}

// A pixel on the build's scale (0 to 255 or 32768, or 0 to 1).
inline Px Scaled(const Pix& p) { return {double(p.alpha), double(p.red), double(p.green), double(p.blue)}; }

// Columns 0-15 opaque, 16-31 at 0.5, 32-47 at 0.25, 48-63 clear; colours vary by place.
inline PixWorld Source(int w = kW, int h = kH) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y) {
    Pix* row = world.Line(y).pixels;
    for (int x = 0; x < w; ++x) {
      const int band = (x * 4) / std::max(w, 1);
      const double alpha = band == 0 ? 1.0 : band == 1 ? 0.5 : band == 2 ? 0.25 : 0.0;
      row[x] = ToPix({alpha, double(x % 7) / 7.0, double(y) / h, 0.3 + 0.1 * (x % 3)});
    }
  }
  return world;
}

inline std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> out;
  for (int y = 0; y < world.GetHeight(); ++y)
    out.insert(out.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return out;
}

inline bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// The blends on the build's scale F (1, 255 or 32768), weight u from 0 to F. The integer
// builds' arithmetic: the mixes divide by 256 or 32768 rounding down, the 8-bit division by the
// new alpha goes through floor(65536 ÷ alpha) ÷ 65536, the 16-bit one rounds down.
inline double Shifted(double v) {
  if constexpr (!kInteger) return v;
  else return std::floor(v / (kWhite == 255 ? 256.0 : 32768.0));
}
inline double DividedBy(double sum, double alpha) {
  if constexpr (!kInteger) return sum / alpha;
  else if constexpr (kWhite == 255) return std::floor(sum * std::floor(65536.0 / alpha) / 65536.0);
  else return std::floor(sum / alpha);
}

inline void Over(Px& p, double u, const Px& c, double F) {
  if (u == 0) return;
  if (u == F || p.a == 0) {
    p = {u, c.r, c.g, c.b};
  } else if (p.a == F) {
    p.r += Shifted((c.r - p.r) * u);
    p.g += Shifted((c.g - p.g) * u);
    p.b += Shifted((c.b - p.b) * u);
  } else {
    const double a = Shifted((F - u) * p.a), alpha = u + a;
    p = {alpha, DividedBy(a * p.r + u * c.r, alpha), DividedBy(a * p.g + u * c.g, alpha),
         DividedBy(a * p.b + u * c.b, alpha)};
  }
}

inline void Under(Px& p, double u, const Px& c, double F) {
  if (p.a == 0) {
    p = {u, c.r, c.g, c.b};
  } else if (p.a == F || u == 0) {
  } else if (u == F) {
    p = {F, c.r + Shifted((p.r - c.r) * p.a), c.g + Shifted((p.g - c.g) * p.a), c.b + Shifted((p.b - c.b) * p.a)};
  } else {
    const double b = Shifted((F - p.a) * u), alpha = p.a + b;
    p = {alpha, DividedBy(b * c.r + p.a * p.r, alpha), DividedBy(b * c.g + p.a * p.g, alpha),
         DividedBy(b * c.b + p.a * p.b, alpha)};
  }
}

// The integer builds' weight of coverage k at opacity o (on their scale), the float build's k × o.
inline double WeightOf(double k, double o) { return kInteger ? std::trunc(k * o + 0.5) : k * o; }

// The generator's next draw, 0 to 32767.
inline int32_t Draw(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return int32_t((state >> 16) & 0x7FFF);
}

// The float build within 1e-5; the integer builds within one level of their own arithmetic for
// a lone particle. Where particles overlap, a weight rounded one level apart from the
// reference's compounds over the blends that follow: a few levels for fields of 20 or more.
inline double Tolerance() { return kInteger ? 4.0 : 1e-5; }
inline double SingleTolerance() { return kInteger ? 1.0 : 1e-5; }

// Largest difference of any channel between the render and the reference.
inline double MaxDifference(const std::vector<Pix>& got, const std::vector<Px>& want) {
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const Px g = Scaled(got[i]);
    worst = std::max({worst, std::fabs(g.a - want[i].a), std::fabs(g.r - want[i].r), std::fabs(g.g - want[i].g),
                      std::fabs(g.b - want[i].b)});
  }
  return worst;
}

}  // namespace weathertest
