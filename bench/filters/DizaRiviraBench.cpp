// The ball renderer of "KRV Diza Rivira" (its construction with the depth buffer, and Render)
// at 16 workers over a filled record on an opaque random 3840 x 2160 RGBA float frame at the
// defaults (57,600 balls of diameter 24 on a 12-unit grid), high quality, "Simple", against
// OpenCV filling as many circles of radius 12 at the same grid points on a CV_32FC4 frame of
// the same size (one thread; no anti-aliasing outside 8-bit).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>
#include <map>

#include "compat/Multiprocessing.h"
#include "filters/particle/ballaction/BallActionRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/BaseKeyFrame.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace BallActionFilterNS;

constexpr int kW = 3840, kH = 2160;
const int kThreads = getenv("DIZA_BENCH_THREADS") ? atoi(getenv("DIZA_BENCH_THREADS")) : 16;

// The filter's defaults as the key frame holds them.
class DefaultsKeyFrame : public BaseKeyFrame {
 public:
  DefaultsKeyFrame() {
    Set(kGridSpacingID, 5);
    Set(kBallSizeID, 1);
    Set(kPerspectiveID, 55);
    Set(kRandomSeedID, 1024);
    Set(kShadingID, 50);
    mValues[kLightingID] = ParameterValue::FromInt(kLightingSimple);
  }
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  void Set(uint32_t id, float v) { mValues[id] = ParameterValue::FromFloat(v); }
  std::map<uint32_t, ParameterValue> mValues;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  DefaultsKeyFrame keyFrame;
  cv::Mat circles(kH, kW, CV_32FC4, cv::Scalar::all(0));
  krvbench::CompareInterleaved(
      "diza_rivira_hq_float_t16_vs_opencv_circle",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        BallActionParams params;
        BallActionRenderer renderer(&host, keyFrame, source, dest, params);
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] {
        for (int y = 6; y < kH; y += 12)
          for (int x = 6; x < kW; x += 12)
            cv::circle(circles, cv::Point(x, y), 12, cv::Scalar(1.0, 0.5, 0.25, 1.0), cv::FILLED, cv::LINE_8);
      },
      9);
  MPSetProcessorsForTesting(0);
  return 0;
}
