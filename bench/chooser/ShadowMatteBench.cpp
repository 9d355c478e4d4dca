// The explicit-mode shadow matte of a 3840 x 2160 float layer at high quality: offset
// (5.5, 5.5) (an interpolated fill) and softness 0.1 at quality 5 (one tent of radius
// 80 x 0.1 x 1.35 x 1.54 = 16.6 px), on the job queue with 16 workers. The reference moves
// the same alpha plane by the offset with cv::warpAffine and softens it with cv::GaussianBlur
// of sigma 6.8. Then each half on its own.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

#include "chooser/SimpleShadow.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "pixelops/mix/ProcessMapCompositor.h"
#include "support/BenchHost.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  krvbench::BenchHost host;
  PixWorld source(kWidth, kHeight), destination(kWidth, kHeight);
  cv::Mat alpha(kHeight, kWidth, CV_32FC1), moved(kHeight, kWidth, CV_32FC1), soft(kHeight, kWidth, CV_32FC1);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int y = 0; y < kHeight; ++y) {
    PixFloat* row = source.Line(y).pixels;
    for (int x = 0; x < kWidth; ++x) {
      row[x].alpha = alpha.ptr<float>(y)[x] = u(rng);
      row[x].red = row[x].green = row[x].blue = 0.5f;
    }
  }
  ProcessMapCompositor matte(kHeight, kWidth, false);
  PixFloat black;
  black.alpha = 1, black.red = black.green = black.blue = 0;
  auto renderMatte = [&](float softness) {
    SimpleShadow shadow(&host, source, destination, black, Vector2{5.5f, 5.5f}, LongPoint{}, 100.0f, softness, true,
                        nullptr, kBlurQualityTriangleOnce, 1.0f);
    shadow.RenderToProcessMap(source, &matte, nullptr);
  };
  const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 5.5, 0, 1, 5.5);
  krvbench::CompareTimes(
      "shadow_matte_soft_3840x2160_float_t16_vs_opencv_warpaffine_gaussian",
      [&] { renderMatte(0.1f); },
      [&] {
        cv::warpAffine(alpha, moved, shift, alpha.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        cv::GaussianBlur(moved, soft, cv::Size(0, 0), 6.8, 6.8, cv::BORDER_REPLICATE);
      });
  // The two halves apart: the interpolated fill against the warp, the map's blur against the
  // Gaussian.
  krvbench::CompareTimes(
      "shadow_matte_fill_3840x2160_float_t16_vs_opencv_warpaffine",
      [&] { renderMatte(0.0f); },
      [&] { cv::warpAffine(alpha, moved, shift, alpha.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT); });
  krvbench::CompareTimes(
      "shadow_matte_blur_3840x2160_float_t16_vs_opencv_gaussian",
      [&] { matte.BlurMap(SimpleShadow::kSoftnessRadius * 0.1f * SimpleShadow::kOnceWidening, &host, false, 1024.0f); },
      [&] { cv::GaussianBlur(moved, soft, cv::Size(0, 0), 6.8, 6.8, cv::BORDER_REPLICATE); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
