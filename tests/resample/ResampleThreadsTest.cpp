#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ResampleTestSupport.h"
#include "resample/area/AreaResample.h"

using namespace resampletest;

namespace {

constexpr int kWidth = 97;
constexpr int kHeight = 61;

// One destination line through a turned, scaled map that also runs off the source.
void RenderLine(const AreaResample& r, int y, Pix* out) {
  const float c = std::cos(0.3f) / 0.7f, s = std::sin(0.3f) / 0.7f;
  for (int x = 0; x < kWidth; ++x) {
    const float dx = x + 0.5f - kWidth / 2.0f, dy = y + 0.5f - kHeight / 2.0f;
    r.ResamplePix(c * dx + s * dy + kWidth / 2.0f, -s * dx + c * dy + kHeight / 2.0f, 0.9f, 0.9f, out[x]);
  }
}

// 16 threads taking lines in turn from one shared resampler give the frame one thread gives.
TEST(ResampleThreads, SixteenThreadsSampleAsOne) {
  PixWorld source(kWidth, kHeight);
  FillRandom(source, 77);
  const AreaResample resampler(nullptr, source, true);

  std::vector<Pix> single(kWidth * kHeight), shared(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) RenderLine(resampler, y, &single[y * kWidth]);

  for (int round = 0; round < 20; ++round) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
      threads.emplace_back([&] {
        for (int y; (y = next.fetch_add(1)) < kHeight;) RenderLine(resampler, y, &shared[y * kWidth]);
      });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_TRUE(Same(single[i], shared[i])) << "round " << round << " pixel " << i;
  }
}

}  // namespace
