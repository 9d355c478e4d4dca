// The 8-bit build's integer-only paths on a 3840 x 2160 RGBA frame with 16 workers, each
// beside the OpenCV operation that reads and writes the same bytes:
//   the half-size aspect resample (2 x 2 block averages) against cv::resize INTER_AREA,
//   the levels table through PixelFilter::DoRGBLookup against cv::LUT.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <cstdint>
#include <random>

#include "image/PixWorld.h"
#include "pixelops/filter/PixelFilter.h"
#include "pixelops/maputil/HalvedSizeResample.h"
#include "support/BenchHost.h"
#include "support/QueueWorkers.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

cv::Mat AsBytes(const PixWorld& image) {
  return cv::Mat(int(image.GetHeight()), int(image.GetWidth()), CV_8UC4, image.GetBaseAddress(),
                 size_t(image.GetRowBytes()));
}

void FillRandom(const PixWorld& image) {
  std::mt19937 random(1);
  for (int y = 0; y < image.GetHeight(); ++y) {
    Pix* row = image.Line(y).pixels;
    for (int x = 0; x < image.GetWidth(); ++x) {
      const uint32_t v = random();
      row[x] = Pix{{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  krvbench::UseWorkers(kThreads);
  PixWorld source(kWidth, kHeight), half(kWidth / 2, kHeight / 2), levelled(kWidth, kHeight);
  FillRandom(source);
  krvbench::BenchHost host;
  cv::Mat cvSource = AsBytes(source), cvHalf(kHeight / 2, kWidth / 2, CV_8UC4), cvLevelled(kHeight, kWidth, CV_8UC4);

  AspectResample resample(&host, source, half, false, false);
  if (resample.ResampleType() != AspectResample::kHalfSize) return 1;
  krvbench::CompareTimes(
      "aspect_resample_half_size_8bit_t16_vs_opencv_resize_area", [&] { resample.Resample(); },
      [&] { cv::resize(cvSource, cvHalf, cvHalf.size(), 0, 0, cv::INTER_AREA); });

  // The same on one thread each: the row arithmetic without the job queue.
  AspectResample alone(nullptr, source, half, false, false);
  cv::setNumThreads(1);
  krvbench::CompareTimes(
      "aspect_resample_half_size_8bit_t1_vs_opencv_resize_area", [&] { alone.Resample(); },
      [&] { cv::resize(cvSource, cvHalf, cvHalf.size(), 0, 0, cv::INTER_AREA); }, 15);
  cv::setNumThreads(kThreads);

  PixelFilter filter(source, levelled, levelled, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  filter.MakeLGLookup(20, 230, 0.8f, 10, 250, kOutputAllColours, 0, 0);
  // The same table for the colour channels, the identity for alpha (channel 0).
  cv::Mat lut(1, 256, CV_8UC4);
  for (int i = 0; i < 256; ++i) {
    const uint8_t v = filter.Curve()[i];
    lut.at<cv::Vec4b>(0, i) = cv::Vec4b(uint8_t(i), v, v, v);
  }
  krvbench::CompareTimes(
      "rgb_lookup_8bit_t16_vs_opencv_lut", [&] { filter.DoRGBLookup(&host); },
      [&] { cv::LUT(cvSource, lut, cvLevelled); });

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
