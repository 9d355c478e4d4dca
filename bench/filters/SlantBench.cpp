// "KRV Slant" at best quality and 16 workers, without the pixel chooser, on an opaque
// 3840 x 2160 RGBA float frame, against OpenCV's bilinear affine warp (16 threads, transparent
// outside) through the same matrix: the slant is one affine map of destination to source.
// Registered with the benchmark library, so the distort bench's main runs it after its own lines.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/slant/SlantFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
// The floor at the bottom: boxes of 2 x 0.3 / 0.8 + 1 = 1.75 by 1 / 0.8 = 1.25 source pixels.
constexpr double kSlant = 0.3, kHeight = 0.8;

void BM_SlantAgainstWarpAffine(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SlantFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  // Destination (x, y) shows source (x + k (y - H), H + (y - H) / height); a pixel's centre is
  // its corner + 0.5 in both, so the matrix carries over as it is.
  const double floorY = kH, perRow = kW * kSlant / (kH * kHeight);
  const cv::Matx23d toSource(1.0, perRow, -perRow * floorY, 0.0, 1.0 / kHeight, floorY - floorY / kHeight);
  krvbench::FilterRenderTimer timer(SlantFilterNS::kFilterID, source,
                                    {{"Slant", kSlant}, {"Height", kHeight}, {"PixelChooser", 0.0}});
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "slant_s03_h08_float_t16_vs_opencv_warpaffine_linear", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::warpAffine(in, out, toSource, in.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                         cv::Scalar::all(0));
        },
        9);
  }
}
BENCHMARK(BM_SlantAgainstWarpAffine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
