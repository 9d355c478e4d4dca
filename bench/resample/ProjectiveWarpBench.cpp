// A 3840 x 2160 float image mapped onto a trapezoid (a perspective warp) by the polygon
// resampler on the job queue (16 workers), against cv::warpPerspective (bilinear) on 16
// threads with the same destination-to-source homography over the same pixels.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>


#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "resample/ResamplingServices.h"
#include "resample/polygon/PolygonBlur.h"
#include "support/BenchHost.h"
#include "support/UhdRgbaImage.h"
#include "support/CompareInterleaved.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  cv::Mat toSource;
  // Corners (row, column): the far edge narrowed, as a layer leaning back.
  Vector2 quad[4] = {{200, 900}, {200, 2940}, {2100, 3700}, {2100, 140}};
  krvbench::BenchHost host;

  Frames() {
    krvbench::FillOpaqueRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    const cv::Point2f from[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i) to[i] = cv::Point2f(quad[i].y, quad[i].x);
    // Pixel centres: OpenCV samples at whole positions, the source frame spans [0, W].
    const cv::Mat half = (cv::Mat_<double>(3, 3) << 1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
    const cv::Mat unhalf = (cv::Mat_<double>(3, 3) << 1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
    toSource = unhalf * cv::getPerspectiveTransform(to, from) * half;
  }

  void Ours() {
    DistortionData data;
    data.destPoly = quad;
    PolygonBlur blur(&host, ours, nullptr, data, true, false);
    blur.Render(source);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference(int threads) {
    cv::setNumThreads(threads);
    cv::warpPerspective(sourceMat, reference, toSource, reference.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_PolygonBlurPerspective(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_WarpPerspectiveBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference(kThreads);
}
BENCHMARK(BM_PolygonBlurPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarpPerspectiveBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  krvbench::CompareInterleaved("polygon_blur_perspective_float_t16_vs_opencv_warpperspective_bilinear",
                               [&] { f.Ours(); }, [&] { f.Reference(kThreads); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
