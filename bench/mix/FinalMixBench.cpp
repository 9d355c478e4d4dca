// The final mix (result = source + (result - source) * map) of a 3840 x 2160 float image on
// the job queue, against a 16-thread memcpy of the result's bytes and against
// cv::blendLinear with the weight maps (map and 1 - map) made beforehand.
#include <benchmark/benchmark.h>

#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image/PixWorld.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kRounds = 15;  // best of: the machine is shared

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld result{kWidth, kHeight};
  PixWorld copy{kWidth, kHeight};
  ChannelProcessMap map{kHeight, kWidth, false, true};
  cv::Mat cvSource, cvResult, cvOut, cvWeight, cvInverse;

  Frames() {
    for (int y = 0; y < kHeight; ++y) {
      PixFloat* s = source.Line(y).pixels;
      PixFloat* r = result.Line(y).pixels;
      float* m = map.Row(y);
      for (int x = 0; x < kWidth; ++x) {
        s[x] = PixFloat{{1.0f, float(x) / kWidth, float(y) / kHeight, 0.5f}};
        r[x] = PixFloat{{0.8f, 0.3f, float((x * 7) % 256) / 255.0f, float(y) / kHeight}};
        m[x] = float((x + y) % 1024) / 1023.0f;
      }
    }
    cvSource = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    cvResult = cv::Mat(kHeight, kWidth, CV_32FC4, result.GetBaseAddress(), size_t(result.GetRowBytes()));
    cvOut = cv::Mat(kHeight, kWidth, CV_32FC4, copy.GetBaseAddress(), size_t(copy.GetRowBytes()));
    cvWeight = cv::Mat(kHeight, kWidth, CV_32FC1);
    for (int y = 0; y < kHeight; ++y) std::memcpy(cvWeight.ptr<float>(y), map.Row(y), sizeof(float) * kWidth);
    cvInverse = 1.0f - cvWeight;
  }

  // The mix writes the result in place; mixing the same frame again keeps the work the same.
  void Mix() {
    map.MixPixMapsNormalize(source, result, 0.0f);
    benchmark::DoNotOptimize(result.GetBaseAddress());
  }

  void Memcpy() {
    krvbench::ParallelCopyRows(result.GetBaseAddress(), copy.GetBaseAddress(), size_t(result.GetRowBytes()), kHeight,
                               kThreads);
  }

  void BlendLinear() {
    cv::blendLinear(cvResult, cvSource, cvWeight, cvInverse, cvOut);
    benchmark::DoNotOptimize(cvOut.data);
  }
};

Frames& TheFrames() {
  static Frames frames;
  return frames;
}

void BM_FinalMix(benchmark::State& state) {
  Frames& f = TheFrames();
  for (auto _ : state) f.Mix();
}
BENCHMARK(BM_FinalMix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compare(benchmark::State& state) {
  Frames& f = TheFrames();
  cv::setNumThreads(kThreads);
  for (auto _ : state) {
    krvbench::CompareTimes("final_mix_uhd_float_vs_memcpy", [&] { f.Mix(); }, [&] { f.Memcpy(); }, kRounds);
    krvbench::CompareTimes("final_mix_uhd_float_vs_blendLinear", [&] { f.Mix(); }, [&] { f.BlendLinear(); },
                           kRounds);
  }
}
BENCHMARK(BM_Compare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
