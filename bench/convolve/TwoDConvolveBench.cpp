// 3x3 and 5x5 tap-list convolutions of a 3840 x 2160 RGBA float image on the job queue with
// 16 workers, beside cv::filter2D on the same pixels with OpenCV at 16 threads, and beside a
// copy of the image split over the same queue (how far the pass is from memory speed).
#include <benchmark/benchmark.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/convolve/TwoDConvolution.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

// The image copied row group by row group on the job queue, as the convolution splits it.
void CopyOnQueue(Host* host, const PixWorld& from, const PixWorld& to) {
  const std::vector<RowJobs::RowGroup> groups = RowJobs::SplitRows(kHeight, RowJobs::kMaxGroups, 1);
  const long rowBytes = from.GetRowBytes();
  RowJobs::RunGroups(host, int(groups.size()), [&](int g) {
    const long first = groups[size_t(g)].first, rows = groups[size_t(g)].end - first;
    std::memcpy(static_cast<uint8_t*>(to.GetBaseAddress()) + first * rowBytes,
                static_cast<const uint8_t*>(from.GetBaseAddress()) + first * rowBytes, size_t(rows * rowBytes));
  });
  benchmark::DoNotOptimize(to.GetBaseAddress());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);  // the module's job queue, sixteen workers
  cv::setNumThreads(kThreads);
  ParamsTestHost host;
  PixWorld source(kWidth, kHeight), destination(kWidth, kHeight);
  krvbench::FillUhdRgbaImage(source);
  // OpenCV works on the same storage, without a copy.
  const cv::Mat cvSource(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat cvDestination(kHeight, kWidth, CV_32FC4);
  const ShortRect area{0, 0, kHeight, kWidth};

  for (int size : {3, 5}) {
    std::vector<int> weights(size_t(size * size));
    cv::Mat kernel(size, size, CV_32F);
    int sum = 0;
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c) {
        const int w = 1 + (r < size - r - 1 ? r : size - r - 1) + (c < size - c - 1 ? c : size - c - 1);
        weights[size_t(r * size + c)] = w;
        sum += w;
      }
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c) kernel.at<float>(r, c) = float(weights[size_t(r * size + c)]) / float(sum);
    TwoDConvolution convolution(&host, TapsOfMatrix(weights, size, size, size / 2, size / 2), area);
    const std::string name = "convolve_twod_" + std::to_string(size) + "x" + std::to_string(size) +
                             "_rgba_float_t16_vs_opencv_filter2d";
    krvbench::CompareTimes(
        name, [&] { convolution.Render(source, destination); },
        [&] { cv::filter2D(cvSource, cvDestination, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT); });
    krvbench::CompareTimes(
        "convolve_twod_" + std::to_string(size) + "x" + std::to_string(size) + "_rgba_float_t16_vs_memcpy_t16",
        [&] { convolution.Render(source, destination); }, [&] { CopyOnQueue(&host, source, destination); });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
