// "KRV Median" with "Lock Vertical" on and no pixel chooser at 16 workers, its whole Render, on
// an opaque random 3840 x 2160 RGBA float frame, against OpenCV's median of the same frame as
// CV_8UC4 (the form OpenCV offers for large windows; it runs on one thread).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

#include "filters/image/median/MedianFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

int main() {
  constexpr int kW = 3840, kH = 2160;
  [[maybe_unused]] const auto linked = MedianFilterNS::sParamArray();
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat bytes;
  in.convertTo(bytes, CV_8UC4, 255.0);
  for (int radius : {5, 10}) {
    const int window = 2 * radius + 1;
    krvbench::FilterRenderTimer timer(MedianFilterNS::kFilterID, source,
                                      {{"Lock Vertical", 1}, {"Horizontal", double(radius)}, {"PixelChooser", 0}});
    cv::Mat out;
    krvbench::CompareInterleaved("median_r" + std::to_string(radius) + "_float_t16_vs_opencv_median" +
                                     std::to_string(window) + "_u8",
                                 [&timer] { return timer.RenderOnce(); }, [&] { cv::medianBlur(bytes, out, window); },
                                 7);
  }
  return 0;
}
