// The whole renders of "KRV Glow Dissolve", "KRV Water Waves Dissolve", "KRV Dazazived
// Overazuv" and "KRV Vector Blur Dissolve" at 16 workers on a 3840 x 2160 RGBA float frame with
// a second random frame as "Layer to Reveal": "Filter Image" "Dissolve" at 50 % with
// acceleration 100 and no delay, so the effect runs once at full strength on the cross-faded
// picture. Each reference is the one the reused renderer's own bench uses, after
// cv::addWeighted of the two frames on 16 row bands for the cross-fade:
// - the glow: OpenCV's Gaussian blur of sigma 12.4 on one thread;
// - the waves and the vortices: a bilinear remap through the renderer's sample positions at
//   these settings, worked out before timing;
// - the vector blur ("Direction Center", length 20, "Texture" 0): filter2D of its 1 x 21 row
//   kernel on one thread.
// Timed in alternation, so a change of load on the shared machine reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <string>
#include <vector>

#include "RemapMaps.h"
#include "VectorBlurLineKernel.h"
#include "compat/Multiprocessing.h"
#include "filters/spots/turbulence/SpotTurbulencePass.h"
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/spots/TurbulenceReference.h"
#include "tests/ui/spot/ValueKeyFrame.h"

namespace {

constexpr int kW = benchremap::kW, kH = benchremap::kH, kBands = 16, kRounds = 9;

// The road's settings: the effect once, at full strength, on the cross-fade.
std::vector<krvbench::FilterSetting> Road(std::vector<krvbench::FilterSetting> own) {
  std::vector<krvbench::FilterSetting> settings = {{"Animation", 1.0},          {"Percent Done", 50.0},
                                                   {"Filter Image", 0.0},       {"Filter Delay", 0.0},
                                                   {"Filter Acceleration", 100.0}, {"PixelChooser", 0.0}};
  settings.insert(settings.end(), own.begin(), own.end());
  return settings;
}

// The vortex field's sample positions at the defaults (the amplitude at full strength), time 0.
benchremap::RemapMaps VortexMaps(const PixWorld& source) {
  using namespace SpotTurbulenceFilterNS;
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  krvbench::BenchHost host;
  ValueKeyFrame key;
  turbulencetest::Apply(key, turbulencetest::Settings{});
  PixWorld dest(kW, kH);
  benchremap::RemapMaps maps{cv::Mat(kH, kW, CV_32FC1), cv::Mat(kH, kW, CV_32FC1)};
  SpotTurbulenceParams params(&host, dest);
  params.mTime = 0.0f;
  SpotTurbulenceRenderer renderer(&host, key, source, dest, params);
  SpotTurbulencePass pass(&host, source, dest, params, 1);
  for (int y = 0; y < kH; ++y) pass.SamplePositions(y, 0, maps.x.ptr<float>(y), maps.y.ptr<float>(y));
  MPSetProcessorsForTesting(0);
  return maps;
}

struct Line {
  const char* name;
  int32_t filterId;
  std::vector<krvbench::FilterSetting> settings;
  std::function<void()> effect;  // the renderer's reference on the cross-fade
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Links the filters' classes, whose tables live apart from them: the makers are kept where
  // the optimiser cannot drop them.
  using Maker = FilterShell* (*)();
  static Maker volatile sMakers[] = {
      +[]() -> FilterShell* { return new GlowDissolveFilterNS::GlowDissolveFilter; },
      +[]() -> FilterShell* { return new WaterWavesDissolveFilterNS::WaterWavesDissolveFilter; },
      +[]() -> FilterShell* { return new TurbulentDissolveFilterNS::TurbulentDissolveFilter; },
      +[]() -> FilterShell* { return new VectorBlurDissolveFilterNS::VectorBlurDissolveFilter; },
  };
  (void)sMakers;
  PixWorld source(kW, kH), reveal(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(reveal);
  cv::setNumThreads(kBands);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second(kH, kW, CV_32FC4, reveal.GetBaseAddress(), size_t(reveal.GetRowBytes()));
  cv::Mat faded(kH, kW, CV_32FC4), out;
  const auto crossFade = [&] {
    cv::setNumThreads(kBands);
    cv::parallel_for_(cv::Range(0, kBands), [&](const cv::Range& bands) {
      for (int b = bands.start; b < bands.end; ++b) {
        const cv::Range rows(kH * b / kBands, kH * (b + 1) / kBands);
        cv::Mat o = faded.rowRange(rows);
        cv::addWeighted(in.rowRange(rows), 0.5, second.rowRange(rows), 0.5, 0.0, o);
      }
    });
  };
  const benchremap::RemapMaps waveMaps = benchremap::MapsOf(benchremap::WavesMapping({}));
  const benchremap::RemapMaps vortexMaps = VortexMaps(source);
  const cv::Mat kernel = vectorblurline::LineKernel();
  const std::vector<Line> lines = {
      {"glow_dissolve_p50_float_t16_vs_opencv_gauss_s12", GlowDissolveFilterNS::kFilterID, Road({}),
       [&] {
         cv::setNumThreads(1);
         cv::GaussianBlur(faded, out, cv::Size(0, 0), 12.4, 12.4, cv::BORDER_REPLICATE);
       }},
      // Five waves under the spotlight, no reflections.
      {"water_waves_dissolve_p50_float_t16_vs_opencv_remap_linear", WaterWavesDissolveFilterNS::kFilterID, Road({}),
       [&] { cv::remap(faded, out, waveMaps.x, waveMaps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }},
      {"dazazived_overazuv_p50_float_t16_vs_opencv_remap_linear", TurbulentDissolveFilterNS::kFilterID, Road({}),
       [&] { cv::remap(faded, out, vortexMaps.x, vortexMaps.y, cv::INTER_LINEAR, cv::BORDER_REFLECT); }},
      {"vector_blur_dissolve_p50_dircenter_l20_float_t16_vs_opencv_filter2d_line",
       VectorBlurDissolveFilterNS::kFilterID,
       Road({{"Vector Type", 3.0}, {"Blur length", 20.0}, {"Texture", 0.0}, {"Ignore Edge Pixels", 0.0}}),
       [&] {
         cv::setNumThreads(1);
         cv::filter2D(faded, out, -1, kernel, cv::Point(10, 0), 0.0, cv::BORDER_CONSTANT);
       }},
  };
  for (const Line& line : lines) {
    krvbench::FilterRenderTimer timer(line.filterId, source, line.settings);
    timer.BindLayer("Layer to Reveal", reveal);
    krvbench::CompareInterleaved(
        line.name, [&timer] { return timer.RenderOnce(); },
        [&] {
          crossFade();
          line.effect();
          cv::setNumThreads(kBands);
        },
        kRounds);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
