#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

// A brute-force model of the channel blur in double precision: every pass a clamped-edge
// weighted sum of the box or triangle weights, its result stored as the build's channel
// buffer holds it (float, or a rounded level limited to the channel's range).
namespace channelblurtest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);

struct Plane {
  long width = 0, height = 0;
  std::vector<double> v;
  Plane() = default;
  Plane(long w, long h) : width(w), height(h), v(size_t(w * h), 0.0) {}
  double& at(long x, long y) { return v[size_t(y * width + x)]; }
  double at(long x, long y) const { return v[size_t(y * width + x)]; }
};

// Channel numbers: 0 red, 1 green, 2 blue, 3 alpha.
using Planes = std::array<Plane, 4>;

inline auto& Sample(Pix& p, int channel) {
  switch (channel) {
    case 0: return p.red;
    case 1: return p.green;
    case 2: return p.blue;
    default: return p.alpha;
  }
}

inline Planes PlanesOf(const PixWorld& image, long width = -1, long height = -1) {
  if (width < 0) width = image.GetWidth();
  if (height < 0) height = image.GetHeight();
  Planes planes;
  for (int c = 0; c < 4; ++c) {
    planes[size_t(c)] = Plane(width, height);
    for (long y = 0; y < height; ++y)
      for (long x = 0; x < width; ++x) planes[size_t(c)].at(x, y) = double(Sample(image.Line(int(y)).pixels[x], c));
  }
  return planes;
}

// A level of the build from a fraction of full scale (rounded in the integer builds).
inline BuildTraits::Channel Level(double unit) {
  if constexpr (kInteger)
    return BuildTraits::Channel(std::lround(std::clamp(unit, 0.0, 1.0) * kWhite));
  else
    return BuildTraits::Channel(unit);
}

// Random colour and alpha, with whole rows of transparent and of opaque pixels.
inline PixWorld RandomImage(long width, long height, unsigned seed) {
  PixWorld image(static_cast<int>(width), static_cast<int>(height));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (long y = 0; y < height; ++y) {
    Pix* row = image.Line(int(y)).pixels;
    for (long x = 0; x < width; ++x) {
      const double a = y == 3 ? 0.0 : y == 4 ? 1.0 : unit(rng);
      row[x].alpha = Level(a);
      row[x].red = Level(unit(rng));
      row[x].green = Level(unit(rng));
      row[x].blue = Level(unit(rng));
    }
  }
  return image;
}

enum class Shape { kBox, kTriangle };

inline std::vector<double> Weights(double r, Shape shape) {
  const long whole = long(std::ceil(r));
  std::vector<double> w;
  for (long k = -whole; k <= whole; ++k) {
    const double d = double(std::labs(k));
    w.push_back(shape == Shape::kTriangle ? r + 1.0 - d : (std::labs(k) == whole ? r - double(whole) + 1.0 : 1.0));
  }
  return w;
}

// A pass result as the channel buffer stores it.
inline double Stored(double v, Shape shape) {
  if constexpr (kInteger) {
    return std::clamp(std::floor(v + 0.5), 0.0, kWhite);
  } else {
    if (shape == Shape::kBox) v = std::clamp(v, 0.0, 1.0);
    return double(float(v));
  }
}

// One direction (along rows, or down columns) of one pass; radii below 0.05 (and NaN) copy.
inline Plane Pass(const Plane& in, double r, Shape shape, bool alongRows) {
  if (!(r >= 0.05)) return in;
  r = std::min(r, 1.0e6);
  // The integer tent below radius 1 is the radius-1 tent, each sample moved toward it by r.
  const bool toward = kInteger && shape == Shape::kTriangle && r < 1.0;
  const std::vector<double> w = Weights(toward ? 1.0 : r, shape);
  const long whole = long(w.size() / 2);
  double norm = 0.0;
  for (double x : w) norm += x;
  Plane out(in.width, in.height);
  for (long y = 0; y < in.height; ++y)
    for (long x = 0; x < in.width; ++x) {
      double sum = 0.0;
      for (long k = -whole; k <= whole; ++k) {
        const long xx = alongRows ? std::clamp(x + k, 0L, in.width - 1) : x;
        const long yy = alongRows ? y : std::clamp(y + k, 0L, in.height - 1);
        sum += w[size_t(k + whole)] * in.at(xx, yy);
      }
      double v = Stored(sum / norm, shape);
      if (toward) {
        const double share = double(int64_t(r * 65536.0));
        v = in.at(x, y) + std::floor(share * (v - in.at(x, y)) / 65536.0);
      }
      out.at(x, y) = v;
    }
  return out;
}

// The amount curve, written out from its table.
inline double Curve(double a) {
  if (a > 20) return (a - 20) * 2.29 + 43.68;
  if (a > 10) return (a - 10) * 2.337 + 20.31;
  if (a > 5) return (a - 5) * 2.302 + 8.8;
  if (a > 3) return (a - 3) * 2.38 + 4.04;
  if (a > 1.5) return (a - 1.5) * 1.693333333 + 1.5;
  return a * a * 0.666666667;
}

// One channel by kind (0 box, 1 fast, 2 gaussian) with amounts in render pixels; stages 1
// stops after the first stage.
inline Plane BlurChannel(Plane p, int kind, float h, float v, int stages = 2) {
  auto both = [&](double rh, double rv, Shape shape) {
    p = Pass(p, rh, shape, true);
    p = Pass(p, rv, shape, false);
  };
  if (kind == 0) {
    both(0.74478185f * h, 0.74478185f * v, Shape::kBox);
  } else if (kind == 1) {
    const float r = 0.43f * h, s = 0.43f * v;
    both(r, s, Shape::kBox);
    if (stages > 1) both(2.0f * r, 2.0f * s, Shape::kTriangle);
  } else {
    const float r = 0.43f * float(Curve(h)) * 0.7037037f, s = 0.43f * float(Curve(v)) * 0.7037037f;
    both(r, s, Shape::kTriangle);
    if (stages > 1) both(r, s, Shape::kTriangle);
  }
  return p;
}

// What the renderer makes of the source: amounts (red, green, blue, alpha, each horizontal
// then vertical) already in render pixels; a channel with both amounts at most 0.01 is kept.
// stages[c] limits channel c's stages. Premultiplication is modelled for the float build.
inline Planes Reference(Planes p, int kind, const std::array<float, 8>& amount, bool premultiply,
                        std::array<int, 4> stages = {2, 2, 2, 2}) {
  if (std::all_of(amount.begin(), amount.end(), [](float a) { return a < 0.01f; })) return p;
  if (premultiply) {
    for (size_t i = 0; i < p[3].v.size(); ++i) {
      const double a = p[3].v[i];
      for (int c = 0; c < 3; ++c)
        if (a < 1.0) p[size_t(c)].v[i] = a == 0.0 ? 0.0 : double(float(p[size_t(c)].v[i] * a));
    }
  }
  for (int c = 0; c < 4; ++c) {
    const float h = amount[size_t(2 * c)], v = amount[size_t(2 * c + 1)];
    if (h > 0.01f || v > 0.01f) p[size_t(c)] = BlurChannel(p[size_t(c)], kind, h, v, stages[size_t(c)]);
  }
  if (premultiply) {
    for (size_t i = 0; i < p[3].v.size(); ++i) {
      const double a = p[3].v[i];
      if (a == 0.0 || a == 1.0) continue;
      for (int c = 0; c < 3; ++c) p[size_t(c)].v[i] = std::clamp(p[size_t(c)].v[i] / a, 0.0, 1.0);
    }
  }
  return p;
}

}  // namespace channelblurtest
