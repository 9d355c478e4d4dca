// Gaussian blurs (sigma 2, 10, 50) through the stepped engines of a 3840 x 2160 RGBA float
// image on the job queue with 16 workers, beside cv::GaussianBlur on the same pixels with
// OpenCV at 16 threads.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/convolve/SteppedEngines.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);  // the module's job queue, sixteen workers
  cv::setNumThreads(kThreads);
  InstallConvolutionEngines();
  ParamsTestHost host;
  PixWorld source(kWidth, kHeight), destination(kWidth, kHeight);
  krvbench::FillUhdRgbaImage(source);
  // OpenCV works on the same storage, without a copy.
  const cv::Mat cvSource(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat cvDestination(kHeight, kWidth, CV_32FC4);
  const ShortRect area{0, 0, kHeight, kWidth};
  PixWorld scratch(kWidth, kHeight);

  for (float sigma : {2.0f, 10.0f, 50.0f}) {
    GaussianBlur blur(&host, source, destination, sigma, sigma, 1, false, area, true);
    const std::string name = "convolve_gaussian_s" + std::to_string(int(sigma)) + "_rgba_float_t16_vs_opencv";
    krvbench::CompareTimes(
        name, [&] { blur.Render(); },
        [&] { cv::GaussianBlur(cvSource, cvDestination, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT); },
        sigma >= 50.0f ? 2 : 5);
    // The two stepped passes alone, without the blur's scratch image of the frame's size.
    SteppedEngineSetup setup;
    setup.area = area;
    setup.kernel = &blur.FirstKernel();
    const auto horizontal = MakeSteppedEngine(&host, source, setup);
    setup.kernel = &blur.SecondKernel();
    setup.vertical = true;
    const auto vertical = MakeSteppedEngine(&host, source, setup);
    krvbench::CompareTimes(
        "convolve_stepped_passes_s" + std::to_string(int(sigma)) + "_rgba_float_t16_vs_opencv",
        [&] {
          horizontal->Run(source, scratch);
          vertical->Run(scratch, destination);
        },
        [&] { cv::GaussianBlur(cvSource, cvDestination, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT); },
        sigma >= 50.0f ? 2 : 5);
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
