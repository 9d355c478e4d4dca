// The snow renderer of "KRV Snow" (SnowRenderer::Render from a key frame) at 16 workers on an
// opaque random 3840 x 2160 RGBA float frame: "Snow Amount" 5000 (12,500 flakes) at 1 s and 24
// frames per second, the other parameters at their defaults; against a copy of the source and
// OpenCV's filled anti-aliased circles at the same centres and radii on an 8-bit image of the
// frame's size, one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <numbers>

#include "compat/Multiprocessing.h"
#include "filters/particle/snow/SnowPass.h"
#include "filters/particle/snow/SnowRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/OpenCvView.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace SnowFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

float WrapInto(float v, float p) { return v >= 0.0f ? std::fmod(v, p) : p - std::fmod(-v, p); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  krvbench::ValueKeyFrame keyFrame;
  const std::pair<uint32_t, float> defaults[] = {
      {kSnowAmountID, 5000}, {kSnowSpeedID, 1},      {kAngularOffsetID, 180}, {kAmplitudeID, 2},
      {kFrequencyID, 1},     {kFlakeSizeID, 2},      {kPerspectiveID, 33.3f}, {kSourceDepthID, 1},
      {kOpacityID, 0.5f},    {kSeedID, 0}};
  for (const auto& [id, value] : defaults) keyFrame.SetParamValue(id, ParameterValue::FromFloat(value));
  SnowParams params(&host, dest);
  // 1 s at 24 frames per second: "Snow Speed" 1 falls 256 pixels, "Frequency" 1 turns 2π.
  params.mTravel = 256.0f;
  params.mPhase = float(2.0 * std::numbers::pi);
  { SnowRenderer fill(&host, keyFrame, source, dest, params); }

  // The centres and radii of the flakes the renderer draws (no motion blur).
  struct Disc {
    cv::Point centre;
    int radius;
  };
  std::vector<Disc> discs;
  const float W = float(kW), H = float(kH);
  const float c = std::cos(params.mDirection), s = std::sin(params.mDirection);
  const float near = 2.0f * W * params.mPerspective;
  const double swayAngle = double(params.mDirection) + std::numbers::pi / 2.0;
  uint32_t state = uint32_t(params.mSeed) + 1024u;
  for (int64_t i = 1; float(i) <= DrawableFlakes(params.mFlakeCount); ++i) {
    float u[4];
    for (float& v : u) {
      state = state * 1103515245u + 12345u;
      v = float(int32_t((state >> 16) & 0x7FFF)) / 32767.0f * 2.0f - 1.0f;
    }
    const float denominator = W * u[2] + near;
    if (!(denominator > 0.0f)) continue;
    const float k = near / denominator;
    const float radius = std::min(k * params.mFlakeSize, kLargestRadius);
    if (!(radius > 0.5f)) continue;
    const float w = float(std::cos(double(u[3]) * std::numbers::pi + double(params.mPhase)));
    const float x = WrapInto(u[0] * W + params.mTravel * c, 2.0f * W) - W +
                    float(std::cos(swayAngle) * double(params.mAmplitude)) * w;
    const float y = WrapInto(u[1] * H - params.mTravel * s, 2.0f * H) - H -
                    float(double(params.mAmplitude) * std::sin(swayAngle)) * w;
    const float px = x * k + 0.5f * W, py = y * k + 0.5f * H;
    if (px + radius < 0 || py + radius < 0 || px - radius >= W || py - radius >= H) continue;
    discs.push_back({{int(std::lround(double(px) * 256.0)), int(std::lround(double(py) * 256.0))},
                     int(std::lround(double(radius) * 256.0))});
  }

  const cv::Mat image = krvbench::AsMat(source);
  cv::Mat copy, circles(kH, kW, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  krvbench::CompareInterleaved(
      "snow_12k_flakes_float_t16_vs_opencv_circle_aa",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        SnowRenderer renderer(&host, keyFrame, source, dest, params);
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] {
        cv::setNumThreads(1);
        image.copyTo(copy);
        for (const Disc& d : discs) cv::circle(circles, d.centre, d.radius, cv::Scalar(255, 255, 255, 255), cv::FILLED, cv::LINE_AA, 8);
        cv::setNumThreads(kThreads);
      },
      9);
  MPSetProcessorsForTesting(0);
  return 0;
}
