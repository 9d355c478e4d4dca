// The time blur renderer of "KRV Ruvo Zize" and "KRV Dedir Oridiz Izad" alone at 16 workers:
// three 3840 x 2160 RGBA float frames set, added and added into the accumulation buffer, then
// normalised into the output (four passes); against three cv::accumulate of the same frames
// into one CV_32FC4 accumulator and a cv::multiply by 1/3, one thread: the plain mean, without
// the alpha weighting, over the same bytes.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

#include "compat/Multiprocessing.h"
#include "filters/time/timeblur/KRVTimeBlurParams.h"
#include "filters/time/timeblur/KRVTimeBlurRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

cv::Mat MatOf(const PixWorld& world) {
  return cv::Mat(kH, kW, CV_32FC4, world.GetBaseAddress(), size_t(world.GetRowBytes()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld frames[3] = {PixWorld(kW, kH), PixWorld(kW, kH), PixWorld(kW, kH)};
  krvbench::FillUhdRgbaImage(frames[0]);
  krvbench::FillOpaqueRandomImage(frames[1]);
  krvbench::FillUhdRgbaImage(frames[2]);
  PixWorld dest(kW, kH);
  krvbench::BenchHost host;
  krvbench::BenchKeyFrame keyFrame;
  KRVTimeBlurParams params(&host, dest);
  params.mCount = 3;
  params.AllocateBuffer(dest);

  cv::Mat accumulator(kH, kW, CV_32FC4, cv::Scalar::all(0)), mean(kH, kW, CV_32FC4);
  krvbench::CompareInterleaved(
      "time_blur_3frames_float_t16_vs_opencv_accumulate",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 3; ++k) {
          params.mMode = k == 0 ? timeblur::kModeSet : timeblur::kModeAdd;
          params.mWeight = 1.0f;
          KRVTimeBlurRenderer renderer(&host, keyFrame, frames[k], dest, params);
          renderer.Render();
        }
        params.mMode = timeblur::kModeNormalise;
        KRVTimeBlurRenderer renderer(&host, keyFrame, frames[0], dest, params);
        renderer.Render();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] {
        cv::setNumThreads(1);
        // The accumulator's start does not change the work: it is zeroed once.
        for (const PixWorld& frame : frames) cv::accumulate(MatOf(frame), accumulator);
        cv::multiply(accumulator, cv::Scalar::all(1.0 / 3.0), mean);
        cv::setNumThreads(kThreads);
      },
      9);
  MPSetProcessorsForTesting(0);
  return 0;
}
