// A best-quality DVE render of a 3840 x 2160 float layer onto the trapezoid of the projective
// warp of bench/resample, with one spot light covering the layer, on the job queue (16
// workers), against cv::warpPerspective (bilinear) on 16 threads with the homography of the
// same trapezoid.
#include <benchmark/benchmark.h>

#include <map>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "lighting/DVELighting.h"
#include "lighting/LightSettings.h"
#include "params/BaseKeyFrame.h"
#include "params/geometry/Matrix4.h"
#include "resample/ResamplingServices.h"
#include "resample/dve/DVE.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/TrapezoidWarpReference.h"

namespace {

constexpr int kThreads = 16;

// Serves parameters from a map instead of a real effect. An id that was never set reads as a
// default-constructed ParameterValue, so whatever the render needs must be stored in the Frames
// constructor.
class ValuesKeyFrame : public BaseKeyFrame {
 public:
  ValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }
  // An integer literal is converted to float on the way in: Set(id, 100) stores 100.0f. Parameters
  // kept as integers, such as the light's switch and type, have to go through SetInt instead.
  void Set(uint32_t id, float v) { SetParamValue(id, ParameterValue::FromFloat(v)); }
  void SetInt(uint32_t id, int32_t v) { SetParamValue(id, ParameterValue::FromInt(v)); }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

struct Frames : krvbench::TrapezoidWarpReference {
  PixWorld ours{kWidth, kHeight};
  krvbench::BenchHost host;
  ValuesKeyFrame key;
  Matrix4 matrix;

  Frames() {
    for (uint32_t id : {DVE::kScaleX, DVE::kScaleY, DVE::kOpacity}) key.Set(id, 100);
    for (uint32_t id : {Matrix4::kPositionX, Matrix4::kPositionY, Matrix4::kPivotX, Matrix4::kPivotY,
                        Matrix4::kCameraX, Matrix4::kCameraY})
      key.Set(id, 0.5f);
    key.Set(Matrix4::kCameraDistance, 1.0f);
    // One spot light above the layer's centre whose cone covers the layer.
    key.SetInt(kLightSwitchID.mLight[0], 1);
    key.SetInt(kLightTypeID.mLight[0], 1);
    key.Set(kLightXID.mLight[0], 0.5f);
    key.Set(kLightYID.mLight[0], 0.5f);
    key.Set(kLightHeightID.mLight[0], 0.6f);
    key.Set(kAimXID.mLight[0], 0.5f);
    key.Set(kAimYID.mLight[0], 0.5f);
    key.Set(kConeAngleID.mLight[0], 120);
    key.Set(kIntensityID.mLight[0], 100);
    key.Set(kFalloffWidthID.mLight[0], 50);
    key.Set(kLightMixID.mLight[0], 100);
    // With every bit set the channels are all equal, so the order in which the colour is packed
    // makes no difference.
    key.SetParamValue(kLightColourID.mLight[0], ParameterValue::FromBits(0xFFFFFFFF));
    key.Set(kLightAmbientID, 100);
    // The matrix comes last because PostGeometry takes its position, pivot and camera values from
    // key, which must be filled by then. The rectangle lists height before width: 0, 0, 2160, 3840
    // for this layer.
    matrix = Matrix4(&host);
    matrix.mDistance = float(kWidth);
    matrix.PostGeometry(key, 0.0f, ShortRect{0, 0, kHeight, kWidth});
  }

  // Building the DVE is part of the measured time, while the parameters and the matrix are
  // prepared once in the constructor.
  void Ours() {
    // The layer's polygon drawn by the DVE, as DrawDVE draws a still layer.
    DVE dve(&host, key, matrix, ours, false);
    // The corners are copied for each call, so quad stays as it was for the next round whatever
    // the drawing does to its array.
    Vector2 poly[4] = {quad[0], quad[1], quad[2], quad[3]};
    dve.DrawBlurPolygon(poly, source, ours, false, kMotionBlurNone, 0, nullptr, 1, nullptr);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }
};

// Built on the first call and shared by the comparison and both registered benchmarks, so they all
// draw the same layer.
Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_LitPolygonSpotPerspective(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_WarpPerspectiveBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference(kThreads);
}
// The drawing is spread over worker threads, so wall time is measured; the calling thread's CPU
// time would leave out the workers' share.
BENCHMARK(BM_LitPolygonSpotPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarpPerspectiveBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  InstallDVELighting();
  // The first use of Shared comes after the processor count, queue, resampling and lighting are
  // installed, and before any timing, so neither side pays for building the frames.
  Frames& f = Shared();
  krvbench::CompareInterleaved("lit_polygon_spot_perspective_float_t16_vs_opencv_warpperspective_bilinear",
                               [&] { f.Ours(); }, [&] { f.Reference(kThreads); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Finalize has to follow the last render, since the registered benchmarks still draw through the
  // queue.
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
