// Test pictures for the block matcher: uniform noise blurred with a Gaussian and stretched to
// 0..255, moved by bilinear warps, and an independent bilinear mean squared error.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "image/queue/GlobalBankQueue.h"
#include "compat/Multiprocessing.h"
#include "pixelops/floatmap/Float32Map.h"

namespace trackertest {

struct Picture {
  int rows = 0, columns = 0;
  std::vector<float> values;
  float At(int y, int x) const {
    return values[size_t(std::clamp(y, 0, rows - 1)) * size_t(columns) + size_t(std::clamp(x, 0, columns - 1))];
  }
  // Bilinear, edges repeated.
  float Sample(double y, double x) const {
    const double y0 = std::floor(y), x0 = std::floor(x);
    const double fy = y - y0, fx = x - x0;
    const int iy = int(y0), ix = int(x0);
    return float((1 - fy) * ((1 - fx) * At(iy, ix) + fx * At(iy, ix + 1)) +
                 fy * ((1 - fx) * At(iy + 1, ix) + fx * At(iy + 1, ix + 1)));
  }
};

inline Picture BlurredNoise(int rows, int columns, double sigma, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  Picture noise{rows, columns, std::vector<float>(size_t(rows) * size_t(columns))};
  for (float& v : noise.values) v = uniform(generator);
  const int radius = int(std::ceil(3 * sigma));
  std::vector<double> kernel(size_t(2 * radius + 1));
  double total = 0;
  for (int k = -radius; k <= radius; ++k) total += kernel[size_t(k + radius)] = std::exp(-k * k / (2 * sigma * sigma));
  for (double& k : kernel) k /= total;
  Picture across = noise, both = noise;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      double s = 0;
      for (int k = -radius; k <= radius; ++k) s += kernel[size_t(k + radius)] * noise.At(y, x + k);
      across.values[size_t(y) * size_t(columns) + size_t(x)] = float(s);
    }
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      double s = 0;
      for (int k = -radius; k <= radius; ++k) s += kernel[size_t(k + radius)] * across.At(y + k, x);
      both.values[size_t(y) * size_t(columns) + size_t(x)] = float(s);
    }
  }
  const auto [low, high] = std::minmax_element(both.values.begin(), both.values.end());
  const float lo = *low, span = *high - *low;
  for (float& v : both.values) v = (v - lo) * 255.0f / span;
  return both;
}

// The picture's content moved right by dx and down by dy.
inline Picture Shifted(const Picture& picture, double dx, double dy) {
  Picture moved = picture;
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.columns; ++x) {
      moved.values[size_t(y) * size_t(picture.columns) + size_t(x)] = picture.Sample(y - dy, x - dx);
    }
  }
  return moved;
}

inline std::unique_ptr<Float32Map> MapOf(const Picture& picture) {
  auto map = std::make_unique<Float32Map>(picture.rows, picture.columns, 0, 0u, false, false);
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.columns; ++x) map->At(y, x) = picture.At(y, x);
  }
  return map;
}

// The matcher's error measure written out on the frames: target pixels (top − 2 + i,
// left − 2 + j) for i in 1 .. height − 3 and j in 1 .. width − 3 against the current frame
// sampled at the same place moved by (dv, dh).
inline double ReferenceMSE(const Picture& target, const Picture& current, int top, int left, int height, int width,
                           double dv, double dh) {
  double total = 0;
  for (int i = 1; i <= height - 3; ++i) {
    for (int j = 1; j <= width - 3; ++j) {
      const int y = top - 2 + i, x = left - 2 + j;
      const double d = double(target.At(y, x)) - current.Sample(y + dv, x + dh);
      total += d * d;
    }
  }
  return total / (double(width - 2) * double(height - 2));
}

// A processor count for one test, with a fresh module queue.
class ProcessorCount {
 public:
  explicit ProcessorCount(unsigned long processors) {
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(processors);
    InstallGlobalBankQueue();
  }
  ~ProcessorCount() {
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(0);
  }
  ProcessorCount(const ProcessorCount&) = delete;
  ProcessorCount& operator=(const ProcessorCount&) = delete;
};

}  // namespace trackertest
