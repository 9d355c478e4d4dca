// Pixels with every kind of alpha and, where the build's pixels hold them, NaN and infinite
// channels, for the tests that hold a vector form of a blur step to its one-pixel form.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "image/BuildPixel.h"
#include "image/DepthTestSupport.h"

namespace OddPixels {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Channel by channel the same bits, where two NaNs count as the same whatever their signs: an
// operation on two NaNs keeps the first operand's, and a compiler may put the operands of a
// product or a sum either way round (clang does, in the one-pixel forms).
inline bool SameBits(const Pix& a, const Pix& b) {
  auto same = [](auto x, auto y) {
    if constexpr (!BuildTraits::kIsInteger) {
      if (std::isnan(x) && std::isnan(y)) return true;
    }
    return std::memcmp(&x, &y, sizeof(x)) == 0;
  };
  return same(a.alpha, b.alpha) && same(a.red, b.red) && same(a.green, b.green) && same(a.blue, b.blue);
}

// Pixels of every kind of alpha, with odd colours where the build holds them (NaN among them
// unless withNaN is false).
inline std::vector<Pix> OddPixels(size_t count, unsigned seed, bool withNaN = true) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> alphas = {0.0, 1.0, 0.5, 1e-6, 0.999};
  std::vector<double> colours = {0.0, 1.0};
  if constexpr (!BuildTraits::kIsInteger) {
    alphas.insert(alphas.end(), {-0.0, -0.5, 1.5, 1e-40, kInf, -kInf});
    colours.insert(colours.end(), {-0.0, -3.0, 7.0, kInf, -kInf});
    if (withNaN) {
      alphas.push_back(kNaN);
      colours.push_back(kNaN);
    }
  }
  std::vector<Pix> pixels(count);
  for (size_t i = 0; i < count; ++i) {
    const bool odd = unit(rng) < 0.4;
    const double a = odd ? alphas[rng() % alphas.size()] : unit(rng);
    double c[3] = {unit(rng), unit(rng), unit(rng)};
    if (odd && unit(rng) < 0.5) c[rng() % 3] = colours[rng() % colours.size()];
    pixels[i] = MakePix<Pix>(a, c[0], c[1], c[2]);
  }
  return pixels;
}

}  // namespace OddPixels
