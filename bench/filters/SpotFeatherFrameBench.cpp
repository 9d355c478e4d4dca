// The Ruve Vovudir and Rivu Dozid renderers' Render at 16 workers on an opaque random
// 3840 x 2160 RGBA float frame, each filter's default spot (the ellipse feathered, the Double
// rectangle frame), against OpenCV's precise L2 distance transform of a mask of the same spot
// (the nearest library function to a per-pixel signed distance).
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>

#include "compat/Multiprocessing.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotfeather/SpotFeatherRenderer.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/spots/spotframe/SpotFrameRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/ui/spot/ValueKeyFrame.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

constexpr int kW = 3840, kH = 2160;
// Read once at start-up and used for both the renderers' workers and OpenCV, so the two sides of a
// ratio run with the same count. Text that does not begin with a number makes atoi return 0.
const int kThreads = getenv("SPOT_FEATHER_BENCH_THREADS") ? atoi(getenv("SPOT_FEATHER_BENCH_THREADS")) : 16;

// The spot group's defaults with a filter's shape, border and rounding.
void Spot(ValueKeyFrame& keys, int shape, float border, float rounding) {
  using namespace SpotShapeParams;
  auto f = [&keys](uint32_t id, float v) { keys.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&keys](uint32_t id, int v) { keys.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(kShape, shape);
  // Four x, y pairs as fractions of the frame: the first is (1920, 1080) at 3840 x 2160, the
  // second (2649.6, 1728).
  const float points[8] = {0.5f, 0.5f, 0.69f, 0.8f, 0.88f, 0.5f, 0.52f, 0.1f};
  // The pairs are written to eight consecutive ids from kPosition1, so the loop relies on the
  // position ids staying adjacent and in this order.
  for (int k = 0; k < 8; ++k) f(kPosition1 + k, points[k]);
  f(kOffset, 0.5f);
  f(kOffset + 1, 0.5f);
  f(kBorderWidth, border);
  i(kBorderPosition, 1);
  f(kCornerRounding, rounding);
}

// Builds new parameters and a new renderer for each call, before the clock starts, so the returned
// milliseconds cover Render alone and leave construction out.
template <class Params, class Renderer>
double TimedRender(krvbench::BenchHost& host, ValueKeyFrame& keys, const PixWorld& source, const PixWorld& dest) {
  Params params(&host, dest);
  Renderer renderer(&host, keys, source, dest, params);
  const auto start = std::chrono::steady_clock::now();
  renderer.Render();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
  cv::Mat distance;

  ValueKeyFrame feather;
  Spot(feather, kSpotEllipse, 50.0f, 20.0f);
  feather.SetParamValue(SpotFeatherFilterNS::kAddOriginalID, ParameterValue::FromFloat(100.0f));
  // The same ellipse: centre (1920, 1080), semi-axes 1459.2 and 748.3.
  cv::Mat ellipse(kH, kW, CV_8UC1, cv::Scalar(0));
  // The horizontal semi-axis is (0.88 - 0.5) x 3840 = 1459.2. The second point lies 729.6 across
  // and 648 down from the centre, half the semi-axis across, so the vertical one is 648 / sqrt(1 -
  // 0.25), about 748.3. cv::Size takes whole pixels, hence 1459 and 748.
  cv::ellipse(ellipse, cv::Point(1920, 1080), cv::Size(1459, 748), 0, 0, 360, cv::Scalar(255), cv::FILLED);
  krvbench::CompareInterleaved(
      "spot_feather_default_float_t16_vs_opencv_distance_transform",
      [&] {
        return TimedRender<SpotFeatherFilterNS::SpotFeatherParams, SpotFeatherFilterNS::SpotFeatherRenderer>(
            host, feather, source, dest);
      },
      [&] { cv::distanceTransform(ellipse, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE); }, 9);

  using namespace SpotFrameFilterNS;
  ValueKeyFrame frame;
  Spot(frame, kSpotRectangle, 20.0f, 0.0f);
  auto f = [&frame](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  frame.SetParamValue(kFrameStyleID, ParameterValue::FromInt(kDouble));
  frame.SetParamValue(kFrameColorID, ParameterValue::FromColour(255, 0, 0, 255));
  frame.SetParamValue(kLightColorID, ParameterValue::FromColour(255, 255, 255, 255));
  f(kFrameOpacityID, 100.0f);
  f(kLightAngleID, -60.0f);
  f(kLightIntensityID, 1.0f);
  // The same rectangle: (1920, 1080) .. (2650, 1728).
  cv::Mat rectangle(kH, kW, CV_8UC1, cv::Scalar(0));
  // Opposite corners are the spot's first two points, with 0.69 x 3840 = 2649.6 rounded to 2650.
  // The corners stay square, matching the rounding of 0 given to Spot.
  cv::rectangle(rectangle, cv::Point(1920, 1080), cv::Point(2650, 1728), cv::Scalar(255), cv::FILLED);
  krvbench::CompareInterleaved(
      "spot_frame_default_float_t16_vs_opencv_distance_transform",
      [&] { return TimedRender<SpotFrameParams, SpotFrameRenderer>(host, frame, source, dest); },
      [&] { cv::distanceTransform(rectangle, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE); }, 9);
  MPSetProcessorsForTesting(0);
  return 0;
}
