// A 3840 x 2160 8-bit image moved by a quarter pixel down and half a pixel right: every line
// through the shift displacer (the fast path of a translated sample), on one thread, against
// cv::warpAffine (bilinear) of the same translation on one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

#include "image/PixWorld.h"
#include "resample/motion/TranslatedLine.h"
#include "support/BenchFailure.h"
#include "support/Ratio.h"

namespace {

// Both sides read one set of pixels: Frames fills the source once with seeded noise and wraps it
// for OpenCV without a copy, while each side writes its own destination. main builds the frames,
// confirms which mapper kind was chosen, then hands Ours and Reference to the timing helper as a
// pair.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
// With both fractions nonzero, a bilinear sample blends four pixels, here weighted 0.375, 0.375,
// 0.125 and 0.125.
constexpr float kDown = 0.25f, kRight = 0.5f;

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  cv::Mat sourceMat;
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_8UC4);
  // Corners hold the vertical coordinate first and run clockwise from the top left, so the second
  // is (0.25, 3840.5). The mapper's initializer reads them, so they must stay declared before it.
  Vector2 quad[4] = {Vector2{kDown, kRight}, Vector2{kDown, kRight + kWidth}, Vector2{kDown + kHeight, kRight + kWidth},
                     Vector2{kDown + kHeight, kRight}};
  RectangleMapper mapper{quad, FloatRect{0, 0, kWidth, kHeight}, kHeight, kWidth, true, false, false};

  Frames() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> level(0, 255);
    for (int y = 0; y < kHeight; ++y) {
      Pix32* row = source.Line(y).pixels;
      for (int x = 0; x < kWidth; ++x) {
        row[x].alpha = 255;
        row[x].red = uint8_t(level(random));
        row[x].green = uint8_t(level(random));
        row[x].blue = uint8_t(level(random));
      }
    }
    // This header borrows the source's storage and row stride, so source must outlive it.
    sourceMat = cv::Mat(kHeight, kWidth, CV_8UC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  }

  void Ours() {
    DisplaceLineSettings settings;
    settings.transparency = kLayerOpaque;
    for (int y = 0; y < kHeight; ++y) ResampleTranslatedLine(mapper, source, settings, y, ours.Line(y).pixels, kWidth);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference() {
    cv::setNumThreads(1);
    // OpenCV puts x first, so kRight sits in the top row, the reverse of the corner order.
    cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, kRight, 0, 1, kDown);
    cv::warpAffine(sourceMat, reference, m, reference.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Frames f;
  // Another mapper kind would time a different path under this benchmark's name, so the run stops
  // here.
  if (f.mapper.mKind != kMapperShift) return krvbench::Failed("the displacement mapper is not the shift mapper");
  krvbench::CompareTimes("displace_shift_line_8bit_t1_vs_opencv_warpaffine_bilinear", [&] { f.Ours(); },
                         [&] { f.Reference(); }, 5);
  benchmark::Shutdown();
  return 0;
}
