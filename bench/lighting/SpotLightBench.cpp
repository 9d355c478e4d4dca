// The spot light's whole-frame pass over a 3840 x 2160 RGBA float image: one 2D spot (cone
// 60, falloff width 0.3) covering about half the frame, Multiply at full mix and ambient 100,
// so the default path, its light values computed per row on 16 workers; against OpenCV
// multiplying the image by a light map it is given (four channels, precomputed) on 16 threads.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <memory>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/SimpleMPRenderer.h"
#include "lighting/LightDataBlocks.h"
#include "lighting/SpotLight.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kRenderPass = 2;

SpotLightDataBlock Spot() {
  SpotLightDataBlock s;
  s.mLightY = kHeight / 2;
  s.mLightX = kWidth / 2;
  s.mTargetY = kHeight / 2;
  s.mTargetX = kWidth / 2;
  // The footprint's radius, height x tan 30 degrees, about 1150 pixels: half the frame.
  s.mLightHeight = 1990;
  s.mLightType = 1;
  s.mConeAngle = 60;
  s.mFalloffWidth = 0.3f;
  s.mScale = 1;
  s.mQuality = 2;
  return s;
}

LightApplyDataBlock Multiply() {
  LightApplyDataBlock p;
  p.mColor = PixFloat{{1.0f, 1.0f, 0.9f, 0.7f}};
  p.mAmbient = 100;
  p.mIntensity = 256;
  p.mMode = 3;
  p.mMix = 256;
  return p;
}

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  PixWorld gel{kWidth, kHeight};
  SpotLightDataBlock spot = Spot();
  LightApplyDataBlock apply = Multiply();
  krvbench::BenchHost host;
  std::unique_ptr<SpotLight> light;
  cv::Mat sourceMat, lightMap, reference;

  Frames() {
    krvbench::FillUhdRgbaImage(source);
    light = std::make_unique<SpotLight>(&host, source, ours, gel, nullptr, spot, apply, nullptr);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    // The light the reference is given: the spot's values, the light's colour on the lit span.
    lightMap = cv::Mat(kHeight, kWidth, CV_32FC4, cv::Scalar(1, 1, 1, 1));
    std::unique_ptr<float[]> values(new float[kWidth]);
    for (int y = 0; y < kHeight; ++y) {
      if (!light->LineLit(y)) continue;
      light->MakeLightValues(y, values.get(), nullptr, nullptr);
      auto* row = lightMap.ptr<cv::Vec4f>(y);
      for (int x = light->LineFirst(y); x < light->LineEnd(y); ++x) {
        const float l = values[x];
        row[x] = cv::Vec4f(1.0f, 1.0f - l + l * 1.0f, 1.0f - l + l * 0.9f, 1.0f - l + l * 0.7f);
      }
    }
  }

  void Ours() {
    SimpleRenderProcess process(&host, light.get(), false, false, 1, false);
    process.Process(kRenderPass, kStyleStrip);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference() {
    cv::setNumThreads(kThreads);
    cv::multiply(sourceMat, lightMap, reference);
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_SpotLightPass2(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_OpenCVMultiply(benchmark::State& state) {
  for (auto _ : state) Shared().Reference();
}
BENCHMARK(BM_SpotLightPass2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCVMultiply)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  Frames& f = Shared();
  krvbench::CompareInterleaved("spot_light_pass2_float_t16_vs_opencv_multiply", [&] { f.Ours(); },
                               [&] { f.Reference(); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
