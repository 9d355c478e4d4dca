// The glue's height map on a 3840 x 2160 float map at 16 workers, one row block per worker:
// 20,000 "Plain" blobs of radius 10 pixels and strength 1 at integer centres spread uniformly
// (one stroke of 2,000 dabs of 10 samples), against cv::filter2D of an impulse image holding 1
// at each centre with the 21 x 21 kernel (1 − d²/100)², which gives the same map.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

#include "compat/Multiprocessing.h"
#include "filters/stylize/gluegun/GlueGunMapPass.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/floatmap/Float32Map.h"
#include "support/BenchFailure.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kDabs = 2000;
constexpr int kSamplesPerDab = 10;
constexpr int kBlobs = kDabs * kSamplesPerDab;
constexpr double kRadius = 10.0;

// Both sides' inputs are built from the same random centres, so the two maps can be compared pixel
// by pixel as well as timed.
struct Frames {
  PixWorld world{kWidth, kHeight};
  // The map takes its height first, the reverse of the PixWorld above.
  Float32Map map{kHeight, kWidth, 0, 0, false, false};
  GlueGunParams params;
  cv::Mat impulses = cv::Mat::zeros(kHeight, kWidth, CV_32FC1);
  cv::Mat kernel = cv::Mat::zeros(21, 21, CV_32FC1);
  cv::Mat reference;
  krvbench::BenchHost host;

  Frames() {
    GlueGunParams& p = params;
    p.mInvPixelAspect = p.mFieldAspectY = p.mDownsampleX = p.mDownsampleY = 1.0f;
    // The parameters are filled by hand here, so the set-up flag is raised by hand too.
    p.mIsSetUp = true;
    p.mDabCounts = std::make_unique<int32_t[]>(1);
    p.mSampleCounts = std::make_unique<int32_t[]>(1);
    p.mDabCounts[0] = kDabs;
    // The entry counts the samples of the whole stroke, 2,000 x 10 = 20,000, not those of one dab.
    p.mSampleCounts[0] = kBlobs;
    p.mDabs = std::make_unique<GlueGunDab[]>(kDabs);
    p.mSamples = std::make_unique<GlueGunStrokeSample[]>(kBlobs);
    // Stroke widths are in 1/500 of the frame's diagonal: 4405.8 / 500 = 8.81 pixels here, so a
    // radius of 10 pixels needs a width of about 1.135.
    const double unit = std::hypot(double(kWidth), double(kHeight)) / 500.0;
    const float width = float(kRadius / unit);
    uint32_t state = 1;
    // A fixed seed gives the same blobs on every run. The state wraps at 32 bits, and the high
    // half of the 64-bit product scales it into 0 to range - 1: the first x is 907.
    const auto next = [&state](uint32_t range) {
      state = state * 1664525u + 1013904223u;
      return uint32_t((uint64_t(state) * range) >> 32);
    };
    for (int d = 0; d < kDabs; ++d) {
      GlueGunDab& dab = p.mDabs[size_t(d)];
      dab = GlueGunDab{};
      dab.mDensity = 1.0f;
      dab.mBlobInfluence = 1.0f;
      dab.mStrokeWidth = width;
      dab.mNumSamples = kSamplesPerDab;
    }
    for (int i = 0; i < kBlobs; ++i) {
      const uint32_t x = next(kWidth), y = next(kHeight);
      p.mSamples[size_t(i)] = GlueGunStrokeSample{float(x) / kWidth, float(y) / kHeight, width};
      // Adds rather than assigns, so blobs that share a centre count as often as they were drawn.
      impulses.at<float>(int(y), int(x)) += 1.0f;
    }
    for (int i = -10; i <= 10; ++i)
      for (int j = -10; j <= 10; ++j) {
        const double d2 = double(i * i + j * j);
        // The cut-off keeps the square from rising again outside the circle: at a corner d2 is 200
        // and (1 - 2)² would give 1. Inside, d2 = 25 gives 0.5625.
        kernel.at<float>(i + 10, j + 10) = d2 < kRadius * kRadius ? float(std::pow(1.0 - d2 / 100.0, 2)) : 0.0f;
      }
  }

  void Ours() {
    GenericXYProcess process(&host, &world, &world, true, 0);
    GlueGunFilterNS::GlueGunMapPass pass(&host, &world, &world, params, map, 1);
    process.Process(pass, kModeRowBlocks);
    benchmark::DoNotOptimize(map.Row(0));
  }

  void Reference() {
    // filter2D correlates without flipping the kernel, which is harmless as this one is symmetric.
    // The zero border keeps blobs near an edge from being mirrored back into the frame.
    cv::filter2D(impulses, reference, CV_32F, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(reference.data);
  }

  // Needs one run of Ours and Reference first, since the reference matrix is empty until then.
  double LargestDifference() const {
    double worst = 0.0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        worst = std::max(worst, std::fabs(double(map.At(y, x)) - reference.at<float>(y, x)));
    return worst;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  cv::setNumThreads(kThreads);
  auto frames = std::make_unique<Frames>();
  Frames& f = *frames;
  // These untimed runs fill both maps for the check below, so a mismatch ends the program before
  // anything is timed.
  f.Ours();
  f.Reference();
  // The sample positions are fractions of the layer: a centre lands within float rounding of its pixel.
  if (const double worst = f.LargestDifference(); worst > 1e-3)
    return krvbench::Failed("the maps differ by " + std::to_string(worst));
  krvbench::CompareInterleaved("vuzo_zez_map_20k_blobs_r10_float_t16_vs_opencv_filter2d", [&] { f.Ours(); },
                               [&] { f.Reference(); });
  // Comes after the last run of Ours.
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
