#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "compat/Multiprocessing.h"
#include "host/Host.h"
#include "image/queue/GlobalBankQueue.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/ChannelBuffer.h"

// Small helpers of the channel tests: buffers from value lists, a brute-force separable
// convolution with clamped edges, a progress recorder, and sixteen workers on the job queue.
namespace ChannelTest {

struct SixteenWorkers : ::testing::Test {
  void SetUp() override {
    MPSetProcessorsForTesting(16);
    SetBankQueueProvider(&GetGlobalBankQueue);
  }
  void TearDown() override {
    SetBankQueueProvider(nullptr);
    MPSetProcessorsForTesting(0);
  }
};

// A blur's two radii, and an image's size.
struct Radii {
  float horizontal, vertical;
};
struct ImageSize {
  int width, height;
};

template <typename T>
void FillRows(ChannelBuffer<T>& buffer, const std::vector<T>& values) {
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) buffer.Row(y)[x] = values[size_t(y) * size_t(buffer.width()) + size_t(x)];
}

template <typename T>
std::vector<T> Values(const ChannelBuffer<T>& buffer) {
  std::vector<T> out;
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) out.push_back(buffer.Row(y)[x]);
  return out;
}

inline std::vector<float> RandomUnit(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = u(rng);
  return v;
}

// Weights of a box (outermost taps 1 - f) or a tent (r + 1 - |k|) of radius r, ceil(r) = R.
inline std::vector<double> Kernel(double r, bool tent) {
  const long R = long(std::ceil(r));
  std::vector<double> w;
  for (long k = -R; k <= R; ++k) w.push_back(tent ? r + 1.0 - double(std::labs(k)) : (std::labs(k) == R ? 1.0 - (double(R) - r) : 1.0));
  return w;
}

// One direction of a normalised convolution over a width x height image, along rows
// (alongRows) or columns, edges clamped; radius below 0.05 copies.
inline std::vector<double> Convolve(const std::vector<double>& in, long width, long height, double r, bool tent,
                                    bool alongRows) {
  if (r < 0.05) return in;
  const std::vector<double> w = Kernel(r, tent);
  const long R = long(w.size() / 2);
  double norm = 0;
  for (double v : w) norm += v;
  std::vector<double> out(in.size());
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) {
      double s = 0;
      for (long k = -R; k <= R; ++k) {
        const long xx = alongRows ? std::clamp(x + k, 0L, width - 1) : x;
        const long yy = alongRows ? y : std::clamp(y + k, 0L, height - 1);
        s += w[size_t(k + R)] * in[size_t(yy * width + xx)];
      }
      out[size_t(y * width + x)] = s / norm;
    }
  return out;
}

struct RecordingProgress : PassProgress {
  std::vector<long> rows;
  void progress(long done, long, double, double) override { rows.push_back(done); }
};

}  // namespace ChannelTest
