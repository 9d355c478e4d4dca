// The rain renderer of "KRV Rain" (RainRenderer::Render from a key frame) at 16 workers on an
// opaque random 3840 x 2160 RGBA float frame: "Rain Amount" 5000 (25,000 drops), "Motion Blur"
// "On" at 180° at 1 s and 24 frames per second, the other parameters at their defaults; against
// a copy of the source and OpenCV's anti-aliased lines for the same head-to-tail segments on an
// 8-bit image of the frame's size (OpenCV anti-aliases only 8-bit images), one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "compat/Multiprocessing.h"
#include "filters/particle/rain/RainPass.h"
#include "filters/particle/rain/RainRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/BaseKeyFrame.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace RainFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

class DefaultsKeyFrame : public BaseKeyFrame {
 public:
  std::map<uint32_t, ParameterValue> values{
      {kRainAmountID, ParameterValue::FromFloat(5000)},   {kRainAngleID, ParameterValue::FromFloat(10)},
      {kAngularSpreadID, ParameterValue::FromFloat(10)},  {kDropSizeID, ParameterValue::FromFloat(2)},
      {kSourceDepthID, ParameterValue::FromFloat(1)},     {kSeedID, ParameterValue::FromFloat(0)},
      {kPerspectiveID, ParameterValue::FromFloat(10)},    {kOpacityID, ParameterValue::FromFloat(0.2f)},
      {kColorID, ParameterValue::FromColour(255, 200, 220, 255)}};
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = values.find(id);
    return it == values.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue v) override { values[id] = v; }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  DefaultsKeyFrame keyFrame;
  RainParams params(&host, dest);
  // 1 s at 24 frames per second: the travel 80, and half a frame step of streak at 180°.
  params.mTravel = 80.0f;
  params.mStreakLength = 80.0f / 24.0f * 0.5f;
  { RainRenderer fill(&host, keyFrame, source, dest, params); }

  // The same segments the renderer draws.
  struct Segment {
    cv::Point a, b;
    int thickness;
  };
  std::vector<Segment> segments;
  const RainView view = ViewOf(params, kW, kH);
  uint32_t state = uint32_t(params.mSeed) + 1024u;
  for (int64_t i = 1; float(i) <= DrawableDrops(params.mDropCount); ++i) {
    int32_t r[5];
    for (int32_t& v : r) {
      state = state * 1103515245u + 12345u;
      v = int32_t((state >> 16) & 0x7FFF);
    }
    const Streak s = PlaceDrop(params, view, r);
    if (!s.drawn) continue;
    auto fixed = [](float v) { return int(std::clamp(std::lround(double(v) * 256.0), -(1L << 28), 1L << 28)); };
    segments.push_back({{fixed(s.headX), fixed(s.headY)}, {fixed(s.tailX), fixed(s.tailY)},
                        std::max(1, int(std::lround(s.width)))});
  }

  const cv::Mat image(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat copy, lines(kH, kW, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  krvbench::CompareInterleaved(
      "rain_25k_drops_float_t16_vs_opencv_line_aa",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        RainRenderer renderer(&host, keyFrame, source, dest, params);
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] {
        cv::setNumThreads(1);
        image.copyTo(copy);
        for (const Segment& s : segments) cv::line(lines, s.a, s.b, cv::Scalar(255, 200, 220, 255), s.thickness, cv::LINE_AA, 8);
        cv::setNumThreads(kThreads);
      },
      9);
  MPSetProcessorsForTesting(0);
  return 0;
}
