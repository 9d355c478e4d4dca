// The Rode Zadodo renderer's Render at 16 workers on an opaque random 3840 x 2160 RGBA float
// frame, the default ellipse with "Rugged", against OpenCV's precise L2 distance transform of
// a mask of the same ellipse (the nearest library function to a per-pixel distance field).
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>

#include "compat/Multiprocessing.h"
#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotTatterRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/ui/spot/ValueKeyFrame.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using namespace SpotTatterFilterNS;

constexpr int kW = 3840, kH = 2160;
const int kThreads = getenv("SPOT_TATTER_BENCH_THREADS") ? atoi(getenv("SPOT_TATTER_BENCH_THREADS")) : 16;

// The filter's defaults.
void Defaults(ValueKeyFrame& keys) {
  using namespace SpotShapeParams;
  auto f = [&keys](uint32_t id, float v) { keys.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&keys](uint32_t id, int v) { keys.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(kShape, kSpotEllipse);
  const float points[8] = {0.5f, 0.5f, 0.69f, 0.8f, 0.88f, 0.5f, 0.52f, 0.1f};
  for (int k = 0; k < 8; ++k) f(kPosition1 + k, points[k]);
  f(kBorderWidth, 25.0f);
  i(kBorderPosition, 1);
  keys.SetParamValue(kEdgeColorID, ParameterValue::FromColour(255, 125, 90, 75));
  f(kEdgeColorAmpID, 100.0f);
  i(kTatterStyleID, 12);
  f(kTatterAmplitudeID, 50.0f);
  f(kTatterStretchID, 100.0f);
  f(kAddOriginalID, 100.0f);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  ValueKeyFrame keys;
  Defaults(keys);
  SpotTatterParams params(&host, dest);
  SpotTatterRenderer renderer(&host, keys, source, dest, params);

  // The same ellipse: centre (1920, 1080), semi-axes 1459.2 and 748.3.
  cv::Mat mask(kH, kW, CV_8UC1, cv::Scalar(0)), distance;
  cv::ellipse(mask, cv::Point(1920, 1080), cv::Size(1459, 748), 0, 0, 360, cv::Scalar(255), cv::FILLED);
  krvbench::CompareInterleaved(
      "spot_tatter_default_float_t16_vs_opencv_distance_transform",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] { cv::distanceTransform(mask, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE); }, 9);
  MPSetProcessorsForTesting(0);
  return 0;
}
