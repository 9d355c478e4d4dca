// The light burst renderer's Render in "Fade" at "Ray Length" 0.2 below best quality (one
// nearest sample per four pixels of ray) from the middle of a 3840 x 2160 RGBA float frame of
// random values at 16 workers, against N nearest-neighbour OpenCV scalings of the frame about
// the source by 1 - 0.2 i / N, i = 0 .. N - 1, each added with weight N - i: the same samples
// per pixel on average (N is the render's mean count) without the per-pixel counts, the alpha
// weighting and the boost. Timed in alternation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <map>

#include "compat/Multiprocessing.h"
#include "filters/light/lightburst/LightBurstRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace LightBurstFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;
constexpr float kLength = 0.2f;

class DraftHost : public krvbench::BenchHost {
 public:
  int GetQuality() override { return 1; }
};

class BurstKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    switch (id) {
      case kSourcePositionID:
      case kSourcePositionYID: return ParameterValue::FromFloat(0.5f);
      case kRayLengthID: return ParameterValue::FromFloat(kLength);
      case kLightBoostID: return ParameterValue::FromFloat(1.0f);
      case kBurstID: return ParameterValue::FromInt(kBurstFade);
      case kColorID: return ParameterValue::FromColour(255, 255, 230, 64);
      default: return ParameterValue();
    }
  }
};

void BurstAgainstWarpPerSample(benchmark::State& state) {
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(16);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  DraftHost host;
  BurstKeyFrame keys;
  LightBurstParams params(&host, dest);
  auto burst = [&] { LightBurstRenderer(&host, keys, source, dest, params).Render(); };
  burst();
  double samples = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) samples += std::max(MakeBurstRay(params, x, y, 1.0f, 0.25f, kW, kH).count, 0);
  const int n = int(samples / (double(kW) * kH) + 0.5);
  std::printf("light burst: %d samples per pixel on average\n", n);

  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat sum(kH, kW, CV_32FC4), tap;
  const double cx = 0.5 * kW, cy = 0.5 * kH;
  auto reference = [&] {
    sum.setTo(cv::Scalar::all(0));
    for (int i = 0; i < n; ++i) {
      // dst(p) = src(c + k (p - c)): the sample i of every pixel's ray toward the middle.
      const double k = 1.0 - double(kLength) * i / n;
      const cv::Mat m = (cv::Mat_<double>(2, 3) << k, 0, cx - k * cx, 0, k, cy - k * cy);
      cv::warpAffine(in, tap, m, in.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                     cv::Scalar::all(0));
      cv::scaleAdd(tap, double(n - i), sum, sum);
    }
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("light_burst_fade_len02_draft_float_t16_vs_opencv_nearest_warp_per_sample", burst,
                                 reference, kRounds);
  MPSetProcessorsForTesting(0);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("light_burst_vs_warp_per_sample", BurstAgainstWarpPerSample)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
