// "KRV Advanced 3D" at best quality and 16 workers, one pose (the card turned 30 degrees
// about Y, lit as by default), on an opaque 3840 x 2160 RGBA float frame, against OpenCV's
// bilinear perspective warp (16 threads, transparent outside) with the homography of the
// card's projected corners. Registered with the benchmark library, so the perspective bench's
// main runs it.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/threed/advanced3d/Advanced3DFilter.h"
#include "filters/threed/advanced3d/Advanced3DRenderer.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr double kYRot = 30.0;

// The layer's corners to where the card shows them.
cv::Mat CardHomography() {
  using Advanced3DFilterNS::Advanced3DRenderer;
  using Advanced3DFilterNS::PoseValues;
  using Advanced3DFilterNS::WorldInfo;
  Advanced3DFilterNS::CamTransfer camera;
  Advanced3DFilterNS::FillCamera(camera, 0.0, kYRot, 0.0, 45.0);
  PoseValues values;
  values.ambient = 0.5f;
  values.specular = 0.5f;
  values.roughness = 0.01f;
  const WorldInfo pose = Advanced3DFilterNS::MakePose(camera, values, float(kW), float(kH));
  const double* m = camera.m;
  const FX_3D_Matrix rotation{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
  FX_D_Point corners[4];
  Advanced3DRenderer::GetPolyP(corners, rotation, pose.centre, kW / 2.0f, kH / 2.0f, pose.anchor[0], pose.anchor[1],
                               pose.distance);
  const cv::Point2f from[4] = {{0, 0}, {float(kW), 0}, {float(kW), float(kH)}, {0, float(kH)}};
  cv::Point2f to[4];
  for (int i = 0; i < 4; ++i) to[i] = {float(corners[i].x + kW / 2.0), float(corners[i].y + kH / 2.0)};
  return cv::getPerspectiveTransform(from, to);
}

void BM_Advanced3DAgainstWarpPerspective(benchmark::State& state) {
  [[maybe_unused]] const auto linked = Advanced3DFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat homography = CardHomography();
  krvbench::FilterRenderTimer timer(Advanced3DFilterNS::kFilterID, source, {{"Y Rot", kYRot}});
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "advanced3d_one_pose_best_float_t16_vs_opencv_warpperspective_bilinear", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::warpPerspective(in, out, homography, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        },
        9);
  }
}
BENCHMARK(BM_Advanced3DAgainstWarpPerspective)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
