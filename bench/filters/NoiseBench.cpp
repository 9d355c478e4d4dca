// The noise renderer's Render at 16 workers on an opaque random 3840 x 2160 RGBA float frame,
// "Noise" 50 with a number per component and "Clip Channels" on, in the RGBA and the HLS
// family, against OpenCV filling a CV_32FC4 frame of the same size with uniform floats in
// [-0.25, 0.25) (the same 33.2 million numbers; OpenCV fills on one thread).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstdlib>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/image/NoiseCaller.h"

namespace {

constexpr int kW = 3840, kH = 2160;
const int kThreads = getenv("NOISE_BENCH_THREADS") ? atoi(getenv("NOISE_BENCH_THREADS")) : 16;

void CompareWithRandu(const char* name, int32_t channels) {
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  noisetest::NoiseCallerFilter caller(&host);
  noisetest::NoiseSettings settings;
  settings.channels = channels;
  settings.amounts[0] = 50;
  settings.independent = true;
  settings.clip = true;
  settings.time = 1234;
  cv::Mat numbers(kH, kW, CV_32FC4);
  krvbench::CompareInterleaved(
      name,
      [&] {
        const auto start = std::chrono::steady_clock::now();
        caller.Noise(settings, source, dest);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] { cv::randu(numbers, cv::Scalar::all(-0.25), cv::Scalar::all(0.25)); }, 9);
  MPSetProcessorsForTesting(0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  CompareWithRandu("noise_rgba_independent_n50_float_t16_vs_opencv_randu", krvnoise::kRGBA);
  CompareWithRandu("noise_hls_n50_float_t16_vs_opencv_randu", krvnoise::kHLS);
  return 0;
}
