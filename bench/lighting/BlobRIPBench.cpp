// The refraction shader over a 3840 x 2160 float image: a smooth height field (sums of sines,
// offsets within ±4 pixels), area sampling and the surface light with its highlight and noise,
// in a line renderer on the job queue (16 workers, a light per job seeded per row), against
// the same refraction without the lighting in OpenCV on 16 threads: the height's gradients by
// cv::Sobel, the map x + k·gx, y + k·gy by cv::scaleAdd and a bilinear cv::remap of the image.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "lighting/BlobRIP.h"
#include "lighting/BlobRIPJobs.h"
#include "lighting/KRVLight.h"
#include "resample/ResamplingServices.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
// Pixels of shift per unit of normal slope: the offsets stay within ±4 pixels.
constexpr float kRefraction = 4.0f;

KRVLightParams LitSettings() {
  KRVLightParams p;
  p.mLightOn = true;
  p.mAmbient = p.mAmbientFixed = 0.8f;
  p.mDiffuse = 0.5f;
  p.mSpecular = 1.0f;
  p.mSpecularPower = 50.0f;
  p.mNonMetallic = 0.5f;
  p.mColor = PixFloat::White;
  p.mIntensity = 1.0f;
  p.mNoiseScale = 0.05f / 32767.0f * 0.08f;
  p.mSeed = 1000;
  p.mLightVector = {-0.2785f, -0.2785f, 0.9191f};
  return p;
}

class BlobRIPPass : public BaseKRVRenderer {
 public:
  BlobRIPPass(Host* host, BaseKeyFrame& keyFrame, const PixWorld& src, const PixWorld& dst, const KRVLight& light,
              const std::vector<float>& heights)
      : BaseKRVRenderer(host, keyFrame, &src, &dst, false),
        mLight(light),
        mShader(&src, &dst, &mLight, mResampler, true, kRefraction, false, 0.0f, 1.0f, 1.0f, nullptr),
        mHeights(heights) {}

  // One call per job, which then renders blocks of rows as it claims them.
  bool GetSourceLoopRange(int32_t groupFirst, int32_t, int32_t* first, int32_t* last) override {
    *first = *last = groupFirst;
    return true;
  }
  void InitTaskData(int32_t group) override {
    mJobs.Prepare(group);
    if (group == 0) mJobs.ShareRows(0, kHeight);
  }
  void RenderLine(uint32_t, int32_t, int32_t, KRVRenderLineSequence* sequence) override {
    int32_t first, end;
    while (mJobs.ClaimRows(&first, &end)) {
      for (int32_t y = first; y < end; ++y) {
        const BlobRIP& shader = mJobs.ForRow(sequence->mGroupIndex, y);
        const float* row = mHeights.data() + size_t(y) * kWidth;
        const float* above = y > 0 ? row - kWidth : row;
        shader.BlobRIPRenderRow(row, above, y, 0, kWidth, mSource->Line(y).pixels, mDestination->Line(y).pixels,
                                1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
      }
    }
  }

 private:
  KRVLight mLight;
  BlobRIP mShader;
  const std::vector<float>& mHeights;
  BlobRIPJobs mJobs{mLight, mShader};
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  std::vector<float> heights = std::vector<float>(size_t(kWidth) * kHeight);
  cv::Mat heightMat, gridX, gridY, gx, gy, mapX, mapY;
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  KRVLightParams params = LitSettings();
  KRVLight light{params};
  krvbench::BenchHost host;
  krvbench::BenchKeyFrame keyFrame;

  Frames() {
    krvbench::FillOpaqueRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        heights[size_t(y) * kWidth + x] = float(24.0 * std::sin(x * 0.013) + 16.0 * std::sin(y * 0.021 + x * 0.007) +
                                                12.0 * std::cos(y * 0.017));
    heightMat = cv::Mat(kHeight, kWidth, CV_32FC1, heights.data());
    gridX.create(kHeight, kWidth, CV_32FC1);
    gridY.create(kHeight, kWidth, CV_32FC1);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        gridX.at<float>(y, x) = float(x);
        gridY.at<float>(y, x) = float(y);
      }
  }

  void Ours() {
    BlobRIPPass pass(&host, keyFrame, source, ours, light, heights);
    KRVRenderProcess process(&host, &pass);
    process.Process();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference() {
    cv::setNumThreads(kThreads);
    cv::Sobel(heightMat, gx, CV_32F, 1, 0);
    cv::Sobel(heightMat, gy, CV_32F, 0, 1);
    cv::scaleAdd(gx, -kRefraction / 8.0, gridX, mapX);
    cv::scaleAdd(gy, -kRefraction / 8.0, gridY, mapY);
    cv::remap(sourceMat, reference, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_BlobRIPAreaLit(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_SobelRemap(benchmark::State& state) {
  for (auto _ : state) Shared().Reference();
}
BENCHMARK(BM_BlobRIPAreaLit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SobelRemap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  krvbench::CompareInterleaved("blob_rip_area_lit_float_t16_vs_opencv_sobel_remap", [&] { f.Ours(); },
                               [&] { f.Reference(); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
