// The slow noise generator's whole Render at 16 workers in place on a 3840 x 2160 RGBA float
// frame ("RGBA", "Noise Amount" 50, "Noise Blur" 10: the noise, then two triangle blurs of
// radius 6.4975, sigma about 4.3 from sigma^2 = 2 r (r + 2) / 6), against OpenCV's Gaussian
// blur of sigma 4.3 alone on the same frame (16 threads). Registered with the benchmark
// library, so the distort bench's main runs it after its own lines.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SlowNoiseCaller.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void BM_SlowNoiseAgainstGaussianBlur(benchmark::State& state) {
  cv::setNumThreads(kThreads);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), image(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  krvbench::BenchHost host;
  slownoisetest::NoiseCallerFilter caller(&host);
  caller.settings = {.amount = 50, .blur = 10, .frequency = 100, .channel = kSlowNoiseRGBA, .time = 1234};
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "slow_noise_rgba_blur10_float_t16_vs_opencv_gaussian_s4_3",
        [&] {
          image.Duplicate(source);
          const auto start = std::chrono::steady_clock::now();
          caller.AddNoise(image);
          return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        },
        [&] { cv::GaussianBlur(in, out, cv::Size(0, 0), 4.3, 4.3, cv::BORDER_REPLICATE); }, 9);
  }
  MPSetProcessorsForTesting(0);
}
BENCHMARK(BM_SlowNoiseAgainstGaussianBlur)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
