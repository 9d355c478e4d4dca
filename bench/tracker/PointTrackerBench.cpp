// One tracking step (prefilter, candidates, refinement, sub-pixel grids) of a
// blurred-noise texture moved by (2.37, -1.62) px, at 16 workers, against
// cv::matchTemplate(TM_SQDIFF) + cv::minMaxLoc on the same float windows. For the record it
// also times cv::calcOpticalFlowPyrLK for the target's centre on the same windows and
// prints both trackers' errors.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "support/Ratio.h"
#include "tracker/PointTracker.h"
#include "tracker/TrackerTexture.h"

namespace {

constexpr double kShiftX = 2.37, kShiftY = -1.62;

struct Case {
  const char* name;
  int frameW, frameH, targetW, targetH, searchW, searchH;
};

cv::Mat Window(const trackertest::Picture& picture, int top, int left, int width, int height) {
  cv::Mat window(height, width, CV_32F);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) window.at<float>(y, x) = picture.At(top + y, left + x);
  }
  return window;
}

void Run(const Case& c) {
  using namespace trackertest;
  const Picture target = BlurredNoise(c.frameH, c.frameW, 3.0, 99);
  const Picture current = Shifted(target, kShiftX, kShiftY);
  const auto targetMap = MapOf(target), currentMap = MapOf(current);
  const int cv = c.frameH / 2, ch = c.frameW / 2;
  const int tT = cv - c.targetH / 2, tL = ch - c.targetW / 2, sT = cv - c.searchH / 2, sL = ch - c.searchW / 2;
  const auto P = [](int v, int h) { return ShortPoint{int16_t(v), int16_t(h)}; };

  // The regions (window copies, integral images, the error at the base) are made once, as
  // the reference gets its windows ready-made; the step is timed alone.
  PointTracker tracker(10, nullptr, 0, false);
  tracker.mSubPixelStep = 0.125f;
  const Vector2 centre{float(cv), float(ch)};
  const auto prepare = [&] {
    tracker.SetUpBoundaries(P(sT, sL), P(sT + c.searchH, sL + c.searchW), P(tT, tL), P(tT + c.targetH, tL + c.targetW),
                            centre, centre);
    tracker.InitTracker(currentMap.get(), 1, targetMap.get(), 0, 0, false, 1);
  };
  prepare();
  const auto prepareStart = std::chrono::steady_clock::now();
  prepare();
  const double prepareMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
  Vector2 found;
  auto ours = [&] {
    found = tracker.Tracking();
    benchmark::DoNotOptimize(found);
  };
  const cv::Mat searchWindow = Window(current, sT, sL, c.searchW, c.searchH);
  const cv::Mat targetWindow = Window(target, tT, tL, c.targetW, c.targetH);
  cv::Mat scores;
  cv::Point best;
  auto reference = [&] {
    cv::matchTemplate(searchWindow, targetWindow, scores, cv::TM_SQDIFF);
    cv::minMaxLoc(scores, nullptr, nullptr, &best, nullptr);
    benchmark::DoNotOptimize(best);
  };
  krvbench::CompareTimes(std::string("point_tracker_") + c.name + "_t16_vs_opencv_matchtemplate", ours, reference);
  std::printf("record point_tracker_%s ours_error_px=(%.4f, %.4f) matchtemplate_error_px=(%.4f, %.4f) "
              "regions_ms=%.3f\n",
              c.name, found.y - kShiftX, found.x - kShiftY, double(best.x - (tL - sL)) - kShiftX,
              double(best.y - (tT - sT)) - kShiftY, prepareMs);

  // Lucas-Kanade on 8-bit copies of the same windows: the target frame's search area to the
  // current one, for the target's centre.
  cv::Mat previous8, next8;
  Window(target, sT, sL, c.searchW, c.searchH).convertTo(previous8, CV_8U);
  searchWindow.convertTo(next8, CV_8U);
  const std::vector<cv::Point2f> from{cv::Point2f(float(ch - sL), float(cv - sT))};
  std::vector<cv::Point2f> to;
  std::vector<uchar> status;
  std::vector<float> error;
  const cv::Size window(c.targetW | 1, c.targetH | 1);
  auto lk = [&] { cv::calcOpticalFlowPyrLK(previous8, next8, from, to, status, error, window, 3); };
  lk();
  double bestMs = 1e30;
  for (int i = 0; i < 7; ++i) {
    const auto start = std::chrono::steady_clock::now();
    lk();
    bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("record point_tracker_%s opencv_pyrlk_ms=%.3f pyrlk_error_px=(%.4f, %.4f)\n", c.name, bestMs,
              double(to[0].x - from[0].x) - kShiftX, double(to[0].y - from[0].y) - kShiftY);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trackertest::ProcessorCount processors(16);
  Run(Case{"77x43", 320, 200, 77, 43, 205, 115});
  Run(Case{"900x500", 1200, 700, 900, 500, 1028, 572});
  return 0;
}
