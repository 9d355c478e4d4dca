// The unrounded signed distance of every point of a UHD grid to one convex quadrilateral, on
// one thread, against cv::pointPolygonTest per point. OpenCV has no whole-field polygon
// distance, so this compares whole per-point calls, setup included, not inner loops.
// Then the rounded field, the renderers' per-pixel call, over the job queue at 16 workers
// against one: compute-bound, so it should scale almost linearly.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/render/SimpleMPRenderer.h"
#include "support/BenchHost.h"
#include "support/Ratio.h"
#include "ui/spot/SpotShape.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

SpotShape MakeQuad(float rounding) {
  // Positions vertical first.
  SpotShape shape(kSpotQuadrilateral, Vector2{300, 500}, Vector2{200, 3300}, Vector2{1900, 3000},
                  Vector2{1800, 700}, 2.0f, 1, 0.0f, 0, rounding);
  shape.InitSpotShape();
  return shape;
}

// The rounded field into a plane of floats, line by line on the job queue.
class RoundedField : public SimpleMPRenderer {
 public:
  RoundedField(Host* host, const SpotShape& shape, std::vector<float>& field)
      : SimpleMPRenderer(kWidth, kHeight, host, false, nullptr, nullptr), mShape(shape), mField(field) {}
  void RenderLine(uint32_t line) override {
    float* row = &mField[size_t(line) * kWidth];
    for (int x = 0; x < kWidth; ++x) row[x] = mShape.GetSpotDistanceRoundedSimple(float(x), float(line));
  }

 private:
  const SpotShape& mShape;
  std::vector<float>& mField;
};

// The median of several t16-versus-t1 comparisons: the machine's virtual cores give a
// different speed-up from run to run.
void CompareScaling(const SpotShape& shape) {
  krvbench::BenchHost host;
  std::vector<float> field(size_t(kWidth) * kHeight);
  auto renderAt = [&](unsigned long workers) {
    MPSetProcessorsForTesting(workers);
    RoundedField renderer(&host, shape, field);
    SimpleRenderProcess(&host, &renderer).Process();
    benchmark::DoNotOptimize(field.data());
  };
  // What the machine gives at the moment: the same loop on 16 bare threads, no queue.
  auto bareThreads = [&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
      threads.emplace_back([&, t] {
        for (int y = t; y < kHeight; y += 16) {
          float* row = &field[size_t(y) * kWidth];
          for (int x = 0; x < kWidth; ++x) row[x] = shape.GetSpotDistanceRoundedSimple(float(x), float(y));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    benchmark::DoNotOptimize(field.data());
  };
  std::vector<double> ratios, bare;
  for (int repetition = 0; repetition < 5; ++repetition) {
    ratios.push_back(krvbench::CompareTimes("spot_distance_quad_scaling_t16_vs_t1", [&] { renderAt(16); },
                                            [&] { renderAt(1); }, 3));
    bare.push_back(krvbench::CompareTimes("spot_distance_quad_bare_threads16_vs_t1", bareThreads,
                                          [&] { renderAt(1); }, 3));
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(bare.begin(), bare.end());
  std::printf("median spot_distance_quad_scaling_t16_vs_t1 ratio=%.3f (bare threads %.3f)\n",
              ratios[ratios.size() / 2], bare[bare.size() / 2]);
  MPSetProcessorsForTesting(0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const SpotShape shape = MakeQuad(0.0f);
  cv::Mat contour(4, 1, CV_32FC2);
  for (int k = 0; k < 4; ++k) {
    contour.at<cv::Point2f>(k) = cv::Point2f(shape.mCorner[k].x, shape.mCorner[k].y);
  }
  std::vector<float> ours(size_t(kWidth) * kHeight), reference(ours.size());

  auto runOurs = [&] {
    float out[6];
    for (int y = 0; y < kHeight; ++y) {
      float* row = &ours[size_t(y) * kWidth];
      for (int x = 0; x < kWidth; ++x) {
        shape.GetSpotDistance(float(x), float(y), out);
        row[x] = out[0];
      }
    }
    benchmark::DoNotOptimize(ours.data());
  };
  auto runOpenCV = [&] {
    for (int y = 0; y < kHeight; ++y) {
      float* row = &reference[size_t(y) * kWidth];
      for (int x = 0; x < kWidth; ++x) {
        row[x] = float(cv::pointPolygonTest(contour, cv::Point2f(float(x), float(y)), true));
      }
    }
    benchmark::DoNotOptimize(reference.data());
  };

  // The two fields must be the same quantity before they are timed.
  runOurs();
  runOpenCV();
  for (size_t i = 0; i < ours.size(); ++i) {
    if (std::fabs(ours[i] + reference[i]) > 1e-3f) {
      std::fprintf(stderr, "fields differ at %zu: %g vs %g\n", i, ours[i], -reference[i]);
      return EXIT_FAILURE;
    }
  }
  krvbench::CompareTimes("spot_distance_quad_t1_vs_opencv", runOurs, runOpenCV, 3);
  CompareScaling(MakeQuad(40.0f));
  benchmark::Shutdown();
  return 0;
}
