// "KRV Pin Wipe"'s whole Render at 16 workers on an opaque 3840 x 2160 RGBA
// float frame at Percent Done 97 % (r = 0.03) with the default corners, best
// quality, no shadow: the layer pinned to corners 0.9 of the way to their
// centroid, then zoomed to 57.1 % about it. Against cv::warpPerspective
// (bilinear, transparent outside) through the homography of the same four
// corners, then cv::warpAffine (bilinear) of its result scaled by 0.571 about
// the centroid.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "compat/Multiprocessing.h"
#include "filters/transition/distortionwipes/PinWipeFilter.h"
#include "host/Host.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void BM_PinWipeZoomAgainstWarps(benchmark::State& state) {
  [[maybe_unused]] const auto linked = PinWipeFilterNS::sParamArray();
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  // The default corners, 0.9 of the way to their centroid (0.45, 0.575).
  const float user[8] = {0.3f, 0.2f, 0.8f, 0.3f, 0.0f, 1.0f, 0.7f, 0.8f};
  const float mx = 0.45f, my = 0.575f;
  cv::Point2f from[4], to[4];
  for (int i = 0; i < 4; ++i) {
    from[i] = cv::Point2f(float(i % 2) * kW, float(i / 2) * kH);
    to[i] = cv::Point2f((user[2 * i] + (mx - user[2 * i]) * 0.9f) * kW,
                        (user[2 * i + 1] + (my - user[2 * i + 1]) * 0.9f) * kH);
  }
  const cv::Mat homography = cv::getPerspectiveTransform(from, to);
  const double s = 0.571, cx = mx * kW, cy = my * kH;
  const cv::Mat zoom = (cv::Mat_<double>(2, 3) << s, 0, cx * (1 - s), 0, s, cy * (1 - s));
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat pinned(kH, kW, CV_32FC4), out(kH, kW, CV_32FC4);
  const cv::Scalar clear(0, 0, 0, 0);
  krvbench::FilterRenderTimer timer(PinWipeFilterNS::kFilterID, source,
                                    {{"Animation", 2.0}, {"Percent Done", 97.0}, {"Drop Shadow On", 0.0}});
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "pin_wipe_zoom_p97_float_t16_vs_opencv_warpperspective_warpaffine", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::warpPerspective(in, pinned, homography, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, clear);
          cv::warpAffine(pinned, out, zoom, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, clear);
        },
        9);
  }
}
BENCHMARK(BM_PinWipeZoomAgainstWarps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
