// The bubble renderer of "KRV Daridar" (BubblesRenderer::Render over a filled record and a
// prepared texture) at 16 workers on an opaque random 3840 x 2160 RGBA float frame: "Bubble
// Amount" 5000 (20,000 bubbles), "Inverse" (bilinear reads in high quality), "Fade In", no
// shading; against OpenCV's bilinear remap of the same image through a fixed lens map with 16
// threads, the same per-pixel warp over the whole frame.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>

#include "compat/Multiprocessing.h"
#include "filters/particle/bubbles/BubblesRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/BaseKeyFrame.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace BubblesFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

class EmptyKeyFrame : public BaseKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t) override { return ParameterValue(); }
  void SetParamValue(uint32_t, ParameterValue) override {}
};

// The filter's defaults at 2 s with the largest amount.
BubblesParams Record() {
  BubblesParams p;
  p.mBubbleAmount = 5000.0f;
  p.mWobbleAmplitude = 10.0f;
  p.mBubbleRadius = 32.0f;
  p.mDriftDistance = -256.0f;
  p.mWobblePhase = 6.2831853f;
  p.mSizeSpread = p.mSpeedSpread = p.mDirectionSpread = p.mAmplitudeSpread = p.mFrequencySpread = 0.1f;
  p.mDeflectorRadius = 0.25f * kW;
  p.mDeflectorX = 0.5f * kW;
  p.mDeflectorY = 0.5f * kH;
  p.mReflectionType = kReflectInverse;
  p.mReflectionAmount = -1.0f;
  p.mTransparencyMap = kFadeIn;
  p.mOpacity = 1.0f;
  p.mShading = 0.75f;
  p.mShadingType = kShadeNone;
  p.mRandomSeed = 1024;
  p.mHighQuality = true;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  EmptyKeyFrame keyFrame;
  BubblesParams params = Record();

  cv::setNumThreads(kThreads);
  const cv::Mat image(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1), warped;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float u = (x - 0.5f * kW) / kW, v = (y - 0.5f * kH) / kW, k = 1.0f + 0.3f * (u * u + v * v);
      mapX.at<float>(y, x) = 0.5f * kW + u * k * kW;
      mapY.at<float>(y, x) = 0.5f * kH + v * k * kW;
    }
  krvbench::CompareInterleaved(
      "daridar_hq_float_t16_vs_opencv_remap",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        BubblesRenderer renderer(&host, keyFrame, source, dest, params);
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] { cv::remap(image, warped, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT_101); }, 9);
  MPSetProcessorsForTesting(0);
  return 0;
}
