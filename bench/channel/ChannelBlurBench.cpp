// Box blur of one 3840 x 2160 float channel as jobs on the job queue with 16 workers, beside
// cv::blur on the same samples with OpenCV at 16 threads; then both on one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/channel/ChannelBlur.h"
#include "support/Ratio.h"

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
  ParamsTestHost host;
  ChannelBuffer<float> source(kWidth, kHeight), destination(kWidth, kHeight);
  cv::Mat cvSource(kHeight, kWidth, CV_32FC1), cvDestination(kHeight, kWidth, CV_32FC1);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) cvSource.ptr<float>(y)[x] = source.Row(y)[x] = u(rng);
  ChannelBoxBlur<float> box(nullptr, destination, source, &host);
  for (int r : {5, 50}) {
    const std::string radius = std::to_string(r);
    krvbench::CompareTimes(
        "channel_box_blur_r" + radius + "_float_t16_vs_opencv", [&] { box.blur(float(r), float(r)); },
        [&] {
          cv::blur(cvSource, cvDestination, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        });
  }
  // The same on one thread each: the sweep's arithmetic without the memory system's limit.
  ChannelBoxBlur<float> alone(nullptr, destination, source, nullptr);
  cv::setNumThreads(1);
  for (int r : {5, 50}) {
    const std::string radius = std::to_string(r);
    krvbench::CompareTimes(
        "channel_box_blur_r" + radius + "_float_t1_vs_opencv", [&] { alone.blur(float(r), float(r)); },
        [&] {
          cv::blur(cvSource, cvDestination, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        },
        3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
