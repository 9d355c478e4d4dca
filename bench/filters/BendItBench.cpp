// "KRV Bend It"'s renderer at best quality and 16 workers on an opaque 3840 x 2160 RGBA float
// frame, built on its own key frame as the filter's Render builds it: default points and
// "Render Prestart", "Bend" 50 (the strip, continued behind the start, covers about 52 % of the
// frame; the rest stays cleared). Against OpenCV's bilinear remap (16 threads) over the whole
// frame through maps of the same positions worked out in double before timing, transparent
// outside the strip.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "compat/Multiprocessing.h"
#include "filters/distort/bendit/BendItRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/BendItReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr float kOutside = -1000.0f;  // a map position the remap fills with the border colour
const distorttest::BendItSettings kSettings{.bend = 50.0};

class BendItKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    using namespace distorttest;
    switch (id) {
      case kBendItStartID: return ParameterValue::FromFloat(float(kSettings.startX));
      case kBendItStartID + 1: return ParameterValue::FromFloat(float(kSettings.startY));
      case kBendItEndID: return ParameterValue::FromFloat(float(kSettings.endX));
      case kBendItEndID + 1: return ParameterValue::FromFloat(float(kSettings.endY));
      case kBendItBendID: return ParameterValue::FromFloat(float(kSettings.bend));
      case kBendItPrestartID: return ParameterValue::FromInt(kSettings.prestart);
      case kBendItDistortID: return ParameterValue::FromInt(kSettings.distort);
      default: return ParameterValue();
    }
  }
};

void BendItAgainstRemap(benchmark::State& state) {
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::BendItView view{kW, kH};
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = distorttest::BendItMap(kSettings, view, true, x, y).m;
        const bool copy = m.kind == distorttest::Mapped::kCopy, clear = m.kind == distorttest::Mapped::kTransparent;
        mapX.at<float>(y, x) = copy ? float(x) : clear ? kOutside : float(m.x);
        mapY.at<float>(y, x) = copy ? float(y) : clear ? kOutside : float(m.y);
      }
  });
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(16);
  krvbench::BenchHost host;
  BendItKeyFrame keys;
  PixWorld dest(kW, kH);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "bend_it_b50_float_t16_vs_opencv_remap_linear",
        [&] {
          BendItFilterNS::BendItParams params;
          params.SetScales(&host);
          BendItFilterNS::BendItRenderer(&host, keys, source, dest, params).Render();
        },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
  MPSetProcessorsForTesting(0);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("bend_it_b50_vs_remap", BendItAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
