// "KRV Ziziv Aruri"'s whole render one frame after the start (time 100 at 24 frames per
// second) at 16 workers on an opaque 3840 x 2160 RGBA float frame, "Object" "Polygon" at grid
// spacing 15, depth sort on at best quality: about 17,400 of the 18,761 cells' pieces stay in
// the frame. Against OpenCV's anti-aliased convex fills (shift 8) of the same projected
// triangles, corners from the bench's own piece list, on an 8-bit image of the frame's size,
// one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/DrawTypes.h"
#include "filters/particle/zizivaruri/PixelPollyFilter.h"
#include "filters/particle/zizivaruri/PixelPollyRenderer.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace PixelPollyFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 7;
constexpr int32_t kOneFrame = 100;  // at the timer's time scale 2400

// The triangles the render draws, in 1/256 pixel.
std::vector<std::vector<cv::Point>> ProjectedTriangles(const PixWorld& source) {
  krvbench::BenchHost host;
  krvbench::ValueKeyFrame keyFrame;
  keyFrame.SetParamValue(kObjectID, ParameterValue::FromInt(kPolygon));
  keyFrame.SetParamValue(kGridSpacingID, ParameterValue::FromFloat(15));
  keyFrame.SetParamValue(kCenterForceID, ParameterValue::FromFloat(0.5f));
  keyFrame.SetParamValue(kCenterForceYID, ParameterValue::FromFloat(0.5f));
  keyFrame.SetParamValue(kDirectionRandomnessID, ParameterValue::FromFloat(0.125f));
  keyFrame.SetParamValue(kSpeedRandomnessID, ParameterValue::FromFloat(0.875f));
  keyFrame.SetParamValue(kDepthSortID, ParameterValue::FromInt(1));
  PixWorld dest(kW, kH);
  PixelPollyParams params(&host, dest);
  // One step of the defaults: "Scatter Speed" 1, "Gravity" 1, "Rotation Speed" 360.
  const PollyMotion motion = MotionOf(1, 1, 360, 1 / 24.0f);
  params.mScatter = motion.scatter;
  params.mGravity = motion.gravity;
  params.mRotation = motion.rotation;
  PixelPollyRenderer renderer(&host, keyFrame, source, dest, params);
  renderer.ComputeParticleList();
  static constexpr double kShapes[2][3][2] = {{{1, 1}, {-1, 1}, {0, -1}}, {{0, 1}, {-1, -1}, {1, -1}}};
  std::vector<std::vector<cv::Point>> triangles;
  for (const PollyPiece& p : params.mPieces) {
    const FX_3D_Matrix m = JE_Set_Rot(p.rotX, p.rotY, p.rotZ);
    const double size = kW / (kW - p.z) * 15.0;
    std::vector<cv::Point> corners;
    for (const auto& e : kShapes[p.flip]) {
      const double ex = size * e[0], ey = size * e[1];
      corners.emplace_back(int(std::lround((m.m0 * ex + m.m3 * ey + p.x) * 256)),
                           int(std::lround((m.m1 * ex + m.m4 * ey + p.y) * 256)));
    }
    triangles.push_back(corners);
  }
  return triangles;
}

void ZizivAruriAgainstFillConvexPoly(benchmark::State& state) {
  [[maybe_unused]] const auto linked = sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const std::vector<std::vector<cv::Point>> triangles = ProjectedTriangles(source);
  krvbench::FilterRenderTimer timer(kFilterID, source, {{"Object", double(kPolygon)}, {"Grid Spacing", 15}});
  timer.SetRenderTime(kOneFrame);
  cv::Mat image(kH, kW, CV_8UC4);
  auto fill = [&] {
    cv::setNumThreads(1);
    image.setTo(cv::Scalar(0, 0, 0, 0));
    for (const std::vector<cv::Point>& t : triangles)
      cv::fillConvexPoly(image, t, cv::Scalar(200, 120, 40, 255), cv::LINE_AA, 8);
    benchmark::DoNotOptimize(image.data);
    cv::setNumThreads(16);
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("ziziv_aruri_17k_polygons_float_t16_vs_opencv_fillpoly_aa",
                                 [&] { return timer.RenderOnce(); }, fill, kRounds);
  state.counters["pieces"] = double(triangles.size());
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("ziziv_aruri_vs_fillconvexpoly", ZizivAruriAgainstFillConvexPoly)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
