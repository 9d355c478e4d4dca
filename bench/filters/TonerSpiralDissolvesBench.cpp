// The filtered dissolves' whole Render at 16 workers on a 3840 x 2160 RGBA float frame with a
// second random opaque frame as "Layer to Reveal", no chooser:
// - the frame's cross-fade ("KRV Toner Dissolve" with "Filter Image" Off, "Normal", 50 %: the
//   source at half alpha over the reveal) against cv::addWeighted of the two frames at 0.5 and
//   0.5 on 16 row bands;
// - "KRV Toner Dissolve" in "Source and Reveal" at 50 % (both frames toned in full, the default
//   toner, no mix with the original, then the cross-fade) against the same cv::addWeighted;
// - "KRV Spiral Blur Dissolve" in "Source and Reveal" at 50 % (both frames spiral-blurred at
//   zoom 25 and spin 180 about (0.55, 0.45), the reveal's the other way round, then the
//   cross-fade) against the spiral blur's reference, one cv::warpAffine per tap accumulated with
//   cv::scaleAdd, for both frames, plus cv::addWeighted, one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <numbers>

#include "WarpPerTapReference.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"
#include "shell/registry/AERegistry.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16, kRounds = 7;

void BM_FilteredDissolves(benchmark::State& state) {
  // Links the filters' classes (their tables live apart from them).
  AERegistry::RegisterFilter(TonerDissolveFilterNS::kFilterID,
                             &TAEFilterRegistrar<TonerDissolveFilterNS::TonerDissolveFilter>::CreateFilter, nullptr);
  AERegistry::RegisterFilter(SpiralBlurDissolveFilterNS::kFilterID,
                             &TAEFilterRegistrar<SpiralBlurDissolveFilterNS::SpiralBlurDissolveFilter>::CreateFilter,
                             nullptr);
  PixWorld source(kW, kH), reveal(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(reveal);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second(kH, kW, CV_32FC4, reveal.GetBaseAddress(), size_t(reveal.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  const auto addWeightedInBands = [&] {
    cv::parallel_for_(cv::Range(0, kBands), [&](const cv::Range& bands) {
      for (int b = bands.start; b < bands.end; ++b) {
        const cv::Range rows(kH * b / kBands, kH * (b + 1) / kBands);
        cv::Mat o = out.rowRange(rows);
        cv::addWeighted(in.rowRange(rows), 0.5, second.rowRange(rows), 0.5, 0.0, o);
      }
    });
  };

  krvbench::FilterRenderTimer crossFade(TonerDissolveFilterNS::kFilterID, source,
                                        {{"Animation", 1.0},
                                         {"Percent Done", 50.0},
                                         {"Filter Image", 4.0},
                                         {"Dissolve Apply Mode", 0.0},
                                         {"PixelChooser", 0.0}});
  crossFade.BindLayer("Layer to Reveal", reveal);
  krvbench::FilterRenderTimer toned(TonerDissolveFilterNS::kFilterID, source,
                                    {{"Animation", 1.0},
                                     {"Percent Done", 50.0},
                                     {"Filter Image", 3.0},
                                     {"Mix with Original", 0.0},
                                     {"PixelChooser", 0.0}});
  toned.BindLayer("Layer to Reveal", reveal);
  krvbench::FilterRenderTimer spiralled(SpiralBlurDissolveFilterNS::kFilterID, source,
                                        {{"Animation", 1.0},
                                         {"Percent Done", 50.0},
                                         {"Filter Image", 3.0},
                                         {"Mix with Original", 0.0},
                                         {"PixelChooser", 0.0}});
  spiralled.BindLayer("Layer to Reveal", reveal);

  // The spiral blur's taps at zoom 25 (scale 2^0.25) and 180 degrees about (0.55, 0.45) of the
  // frame, whose farthest reach is 2112 pixels, as the spiral blur's benchmark counts them.
  const double cx = 0.55 * kW, cy = 0.45 * kH, reach = std::max({cx, kW - cx, cy, kH - cy});
  const auto spiralReference = [&](double sign) {
    const double scale = std::log(std::pow(2.0, 0.25)), angle = std::numbers::pi;
    const int32_t d = int32_t(scale / std::log(1.0 + 1.0 / (std::pow(2.0, 0.25) * reach)));
    const int32_t e = int32_t(angle / (4.0 / (kW + kH)) + 0.5);
    return krvbench::WarpPerTap(blurfamily::PlanSamplePasses(int32_t(std::sqrt(double(d) * d + double(e) * e))),
                                {scale, angle}, [=](int n, int i, const std::array<double, 2>& steps) {
                                  const double k = i - 0.5 * (n - 1);
                                  return krvbench::TurnAndScale(sign * k * steps[1], std::exp(-sign * k * steps[0]), cx, cy);
                                });
  };
  krvbench::WarpPerTap outgoing = spiralReference(1.0), incoming = spiralReference(-1.0);

  for (auto _ : state) {
    cv::setNumThreads(kBands);
    krvbench::CompareInterleaved(
        "dissolve_crossfade_normal_p50_float_t16_vs_opencv_addweighted", [&] { return crossFade.RenderOnce(); },
        addWeightedInBands, kRounds);
    krvbench::CompareInterleaved(
        "toner_dissolve_p50_sr_float_t16_vs_opencv_addweighted", [&] { return toned.RenderOnce(); },
        addWeightedInBands, kRounds);
    cv::setNumThreads(1);
    spiralled.RenderOnce();
    const double ours = spiralled.BestMilliseconds(3);
    struct Call {
      krvbench::WarpPerTap *a, *b;
      const cv::Mat *in, *second;
      cv::Mat* out;
    } call{&outgoing, &incoming, &in, &second, &out};
    const auto reference = [](void* c) {
      auto* k = static_cast<Call*>(c);
      k->a->Run(*k->in);
      k->b->Run(*k->second);
      cv::addWeighted(k->a->a, 0.5, k->b->a, 0.5, 0.0, *k->out);
    };
    krvbench::PrintRatio("spiral_blur_dissolve_p50_sr_float_t16_vs_opencv_warp_per_tap", ours,
                         krvbench::BestMilliseconds(reference, &call, 2));
  }
}
BENCHMARK(BM_FilteredDissolves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
