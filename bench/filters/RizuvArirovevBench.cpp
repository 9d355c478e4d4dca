// "KRV Rizuv Arirovev"'s whole render at its defaults ("Copies" 4, "Radius" 10: 192 pixels on
// this frame, no jitter) at best quality and 16 workers, without the pixel chooser, on a
// 3840 x 2160 RGBA float frame, against OpenCV translating the same frame by the four copies'
// offsets (bilinear, transparent outside) and adding each into a sum, on 16 threads: the same
// four samples per pixel without the alpha weighting. Timed in alternation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;
constexpr double kRadius = kW * 10.0 / 200.0;

struct Translations {
  const cv::Mat* in;
  cv::Mat* sum;
  cv::Mat* moved;
};

void RizuvAgainstWarpAccumulate(benchmark::State& state) {
  [[maybe_unused]] const auto linked = RizuvArirovevFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(RizuvArirovevFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat sum(kH, kW, CV_32FC4), moved;
  auto translate = [](void* c) {
    auto* t = static_cast<Translations*>(c);
    t->sum->setTo(cv::Scalar::all(0));
    // The copies at -90, 0, 90 and 180 degrees: dst(x, y) = src(x + dx, y + dy).
    const double offsets[4][2] = {{0, -kRadius}, {kRadius, 0}, {0, kRadius}, {-kRadius, 0}};
    for (const auto& o : offsets) {
      const cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, o[0], 0, 1, o[1]);
      cv::warpAffine(*t->in, *t->moved, m, t->in->size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                     cv::BORDER_CONSTANT, cv::Scalar::all(0));
      cv::accumulate(*t->moved, *t->sum);
    }
  };
  Translations io{&in, &sum, &moved};
  for (auto _ : state)
    krvbench::CompareInterleaved("rizuv_c4_hq_float_t16_vs_opencv_warpaffine_accumulate",
                                 [&] { return timer.RenderOnce(); }, [&] { translate(&io); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("rizuv_c4_vs_warpaffine", RizuvAgainstWarpAccumulate)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
