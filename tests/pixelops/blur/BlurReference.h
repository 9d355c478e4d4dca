#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "image/DepthTestSupport.h"
#include "image/PixelTraits.h"

// A direct weighted sum in double precision: the reference the running-sum passes are held to.
namespace BlurReference {

using Premul = std::array<double, 4>;  // alpha, red × alpha, green × alpha, blue × alpha (0 .. 1)

// Tap weights of a box (outermost taps 1 - f) or a triangle (r + 1 - |k|) of radius r.
inline std::vector<double> Weights(double r, bool triangle) {
  long R = long(std::ceil(r));
  double f = double(R) - r;
  std::vector<double> w(size_t(2 * R + 1));
  for (long k = -R; k <= R; ++k) {
    double v = triangle ? r + 1.0 - double(std::labs(k)) : (std::labs(k) == R ? 1.0 - f : 1.0);
    w[size_t(k + R)] = v;
  }
  return w;
}

template <typename P>
Premul Load(const P& p) {
  const double white = double(PixelTraits<P>::kWhiteLevel);
  double a = double(p.alpha) / white;
  return {a, double(p.red) / white * a, double(p.green) / white * a, double(p.blue) / white * a};
}

// The premultiplied weighted mean of every pixel of a row, edges repeated.
template <typename P>
std::vector<Premul> Row(const P* row, long width, double r, bool triangle) {
  std::vector<double> w = Weights(r, triangle);
  long R = long(w.size() / 2);
  double norm = 0;
  for (double v : w) norm += v;
  std::vector<Premul> in(static_cast<size_t>(width)), out(static_cast<size_t>(width));
  for (long x = 0; x < width; ++x) in[size_t(x)] = Load(row[x]);
  for (long x = 0; x < width; ++x) {
    Premul s{0, 0, 0, 0};
    for (long k = -R; k <= R; ++k) {
      const Premul& p = in[size_t(std::clamp(x + k, 0L, width - 1))];
      for (int c = 0; c < 4; ++c) s[size_t(c)] += w[size_t(k + R)] * p[size_t(c)];
    }
    for (int c = 0; c < 4; ++c) out[size_t(x)][size_t(c)] = s[size_t(c)] / norm;
  }
  return out;
}

// Random pixels; opaque ones have full alpha, others a random alpha with some zeros.
template <typename P>
void FillRandom(TestImage<P>& image, unsigned seed, bool opaque) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (long y = 0; y < image.height; ++y)
    for (long x = 0; x < image.width; ++x) {
      double a = opaque ? 1.0 : (u(rng) < 0.2 ? 0.0 : u(rng));
      image.At(x, y) = MakePix<P>(a, u(rng), u(rng), u(rng));
    }
}

}  // namespace BlurReference
