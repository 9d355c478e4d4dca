// "KRV Emboss"'s whole render at its defaults ("Direction" 45, "Relief" 1: two bilinear samples
// of four source pixels each, on a mid-grey ground) at best quality and 16 workers, without the
// pixel chooser, on a 3840 x 2160 RGBA float frame, against OpenCV's 3 x 3 emboss kernel (-1
// top left, +1 bottom right, delta 0.5, mirrored borders) through cv::filter2D (CV_32FC4) on
// one thread. The two are timed in alternation, so a change of load on the shared machine
// reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <utility>

#include "filters/stylize/emboss/EmbossFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

void EmbossAgainstFilter2D(benchmark::State& state) {
  [[maybe_unused]] const auto linked = EmbossFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(EmbossFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  auto emboss = [](void* c) {
    auto* io = static_cast<std::pair<const cv::Mat*, cv::Mat*>*>(c);
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, 0, 0, 0, 0, 0, 0, 0, 1);
    cv::filter2D(*io->first, *io->second, -1, kernel, cv::Point(-1, -1), 0.5, cv::BORDER_REFLECT_101);
  };
  std::pair<const cv::Mat*, cv::Mat*> io{&in, &out};
  for (auto _ : state)
    krvbench::CompareInterleaved("emboss_hq_float_t16_vs_opencv_filter2d_3x3",
                                 [&] { return timer.RenderOnce(); }, [&] { emboss(&io); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("emboss_hq_vs_filter2d", EmbossAgainstFilter2D)
                                    -> Iterations(1) -> Unit(benchmark::kMillisecond);

}  // namespace
