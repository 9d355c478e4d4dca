// The HLS colour filters' whole renders (chooser step, renderer; "Mix with Original" 0 and no
// chooser, so the pass runs alone) at 16 workers on 3840 x 2160 RGBA float images:
// Color Balance HLS on a gradient against OpenCV's RGB -> HLS -> RGB round trip of the same
// samples (CV_32FC3, 16 threads), Invert's "RGB" against a 16-thread memcpy of the frame.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16, kRounds = 7;

// Prints the ratio of the filter's Render alone (its checkouts and output clear untimed) to
// the reference.
template <typename Reference>
void Compare(const char* name, krvbench::FilterRenderTimer& timer, Reference reference) {
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(kRounds);
  auto run = [](void* r) { (*static_cast<Reference*>(r))(); };
  run(&reference);
  krvbench::PrintRatio(name, ours, krvbench::BestMilliseconds(run, &reference, kRounds));
}

// Opaque; red across, green down, blue along the diagonal: the branches of the HLS steps
// change in runs, so the ratio measures the code rather than the branch predictor.
PixWorld Gradient() {
  PixWorld image(kW, kH);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) {
      row[x] = PixFloat{{1.0f, float(x) / kW, float(y) / kH, float(x + y) / float(2 * (kW + kH))}};
    }
  }
  return image;
}

void ColorBalanceHLSAgainstOpenCV() {
  const PixWorld source = Gradient();
  krvbench::FilterRenderTimer timer(ColorBalanceHLSFilterNS::kFilterID, source,
                                    {{"Hue", 30.0}, {"Lightness", 10.0}, {"Saturation", 20.0}, {"Mix with Original", 0.0}});
  cv::Mat rgb(kH, kW, CV_32FC3), hls, back;
  for (int y = 0; y < kH; ++y) {
    const PixFloat* row = source.Line(y).pixels;
    auto* out = rgb.ptr<cv::Vec3f>(y);
    for (int x = 0; x < kW; ++x) out[x] = cv::Vec3f(row[x].red, row[x].green, row[x].blue);
  }
  Compare("color_balance_hls_grad_float_t16_vs_opencv_hls_roundtrip", timer, [&] {
    cv::cvtColor(rgb, hls, cv::COLOR_RGB2HLS);
    cv::cvtColor(hls, back, cv::COLOR_HLS2RGB);
    benchmark::DoNotOptimize(back.data);
  });
}

void InvertAgainstMemcpy() {
  PixWorld source(kW, kH), copy(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(KRVInvertFilterNS::kFilterID, source, {{"Channel", 0.0}, {"Blend with Original", 0.0}});
  Compare("invert_rgb_float_t16_vs_memcpy", timer, [&] {
    krvbench::ParallelCopyRows(source.GetBaseAddress(), copy.GetBaseAddress(), size_t(source.GetRowBytes()), kH, kThreads);
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Naming the tables links the filters' classes.
  [[maybe_unused]] const auto hls = ColorBalanceHLSFilterNS::sParamArray();
  [[maybe_unused]] const auto invert = KRVInvertFilterNS::sParamArray();
  cv::setNumThreads(kThreads);
  ColorBalanceHLSAgainstOpenCV();
  InvertAgainstMemcpy();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
