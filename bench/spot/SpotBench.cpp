// The unrounded signed distance of every point of a UHD grid to one convex quadrilateral, on
// one thread, against cv::pointPolygonTest per point. OpenCV has no whole-field polygon
// distance, so this compares whole per-point calls, setup included, not inner loops.
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/Ratio.h"
#include "ui/spot/SpotShape.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

SpotShape MakeQuad() {
  // Positions vertical first.
  SpotShape shape(kSpotQuadrilateral, Vector2{300, 500}, Vector2{200, 3300}, Vector2{1900, 3000},
                  Vector2{1800, 700}, 2.0f, 1, 0.0f, 0, 0.0f);
  shape.InitSpotShape();
  return shape;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const SpotShape shape = MakeQuad();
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
  benchmark::Shutdown();
  return 0;
}
