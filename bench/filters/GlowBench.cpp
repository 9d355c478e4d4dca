// "KRV Glow"'s whole render at its defaults ("Original Colors", threshold 60, boost 100, radius
// 5: a triangle of radius 29.5 per direction, sigma about 12.4; "Add" at 100; "On Top") at best
// quality and 16 workers, without the pixel chooser, on a 3840 x 2160 RGBA float frame,
// against OpenCV's Gaussian blur of sigma 12.4 (CV_32FC4, edges repeated) on one thread. The
// two are timed in alternation, so a change of load on the shared machine reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/stylize/glow/GlowFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

void GlowAgainstGaussian(benchmark::State& state) {
  [[maybe_unused]] const auto linked = GlowFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(GlowFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  auto gaussian = [](void* c) {
    auto* io = static_cast<std::pair<const cv::Mat*, cv::Mat*>*>(c);
    cv::GaussianBlur(*io->first, *io->second, cv::Size(0, 0), 12.4, 12.4, cv::BORDER_REPLICATE);
  };
  std::pair<const cv::Mat*, cv::Mat*> io{&in, &out};
  for (auto _ : state)
    krvbench::CompareInterleaved("glow_r5_float_t16_vs_opencv_gauss_s12",
                                 [&] { return timer.RenderOnce(); }, [&] { gaussian(&io); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("glow_r5_vs_gauss", GlowAgainstGaussian)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
