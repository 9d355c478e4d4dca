#include <gtest/gtest.h>

#include <random>

#include "ChooserTestSupport.h"
#include "chooser/MatteServices.h"
#include "pixelops/processmap/ProcessMap.h"
#include "image/DepthTestSupport.h"
#include "pixelops/blur/SpreadBlur.h"
#include "pixelops/convolve/ConvolveTestSupport.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/streams/LException.h"

// The stepped passes over process maps against a brute-force convolution renormalised over
// the taps inside the map, and the spread blur of real maps.
namespace {

using namespace ChooserTest;

// Values of a map on the build's scale, random in 0 .. full.
void FillRandom(ProcessMap& map, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) map.Row(y)[x] = Cell(u(rng));
}

const MapCell kUntouched = Cell(0.0625);

void ExpectPass(const std::vector<int>& taps, bool vertical, ShortRect area, int rows, int columns) {
  ProcessMap source(rows, columns, false, true), destination(rows, columns, false, true);
  FillRandom(source, 11);
  const ConvolutionKernel kernel = ConvolveTest::KernelOf(taps);
  std::vector<MapCell> results[2];
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    destination.Set(kUntouched);
    SteppedConvolution pass(&host, kernel, area, 1, false);
    const bool stopped = vertical ? pass.RenderVerticalProcessMap(&source, &destination, nullptr, 10)
                                  : pass.RenderHorizontalProcessMap(&source, &destination, nullptr, 10);
    EXPECT_FALSE(stopped);
    results[i].assign(destination.Row(0), destination.Row(0) + rows * columns);
  }
  EXPECT_EQ(results[0], results[1]);
  // An area one short of the map's height or width takes that row or column in.
  const int bottom = area.bottom + 1 == rows ? rows : area.bottom, right = area.right + 1 == columns ? columns : area.right;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const bool inside = y >= area.top && y < bottom && x >= area.left && x < right;
      const MapCell got = destination.Row(y)[x];
      if (!inside) {
        EXPECT_EQ(got, kUntouched) << x << "," << y;
        continue;
      }
      const double want = RenormalisedAt(source, taps, vertical, x, y);
      EXPECT_NEAR(double(got), want, BuildTraits::kIsInteger ? 0.51 : 1e-5) << x << "," << y << " " << vertical;
    }
}

TEST(MapConvolution, PassesMatchTheRenormalisedSum) {
  const std::vector<int> tent{1, 2, 3, 4, 3, 2, 1};
  const std::vector<int> flat{2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (bool vertical : {false, true}) {
    // The whole map: both border zones and the middle.
    ExpectPass(tent, vertical, ShortRect{0, 0, 23, 31}, 23, 31);
    ExpectPass(flat, vertical, ShortRect{0, 0, 23, 31}, 23, 31);
    // One row and one column short: extended.
    ExpectPass(tent, vertical, ShortRect{0, 0, 22, 30}, 23, 31);
    // An inner area: the rest stays as it was.
    ExpectPass(tent, vertical, ShortRect{3, 4, 15, 20}, 23, 31);
  }
}

TEST(MapConvolution, UnrenderedModesLeaveTheDestination) {
  ProcessMap source(9, 12, false, true), destination(9, 12, false, true), chooser(9, 12, false, true);
  FillRandom(source, 3);
  const ConvolutionKernel kernel = ConvolveTest::KernelOf({1, 2, 1});
  const ShortRect area{0, 0, 9, 12};
  struct Case {
    SteppedMapOptions options;
    bool withChooser;
  };
  for (const Case& c : {Case{{false, 2, 0}, true}, Case{{false, 7, 0}, true}, Case{{false, 0, 1}, false}}) {
    destination.Set(kUntouched);
    SteppedConvolution pass(nullptr, kernel, area, 1, false, c.options);
    pass.RenderHorizontalProcessMap(&source, &destination, c.withChooser ? &chooser : nullptr, 10);
    pass.RenderVerticalProcessMap(&source, &destination, c.withChooser ? &chooser : nullptr, 10);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(destination.Row(y)[x], kUntouched);
  }
  // Chooser option 5 (or a pass without a chooser map) renders.
  SteppedConvolution rendered(nullptr, kernel, area, 1, false, SteppedMapOptions{false, 5, 0});
  destination.Set(kUntouched);
  rendered.RenderHorizontalProcessMap(&source, &destination, &chooser, 10);
  EXPECT_NE(destination.Row(4)[5], kUntouched);
  // A map given at construction: the image passes render nothing.
  PixWorld image(12, 9), out(12, 9);
  image.Fill(image.Box(), MakePix<Pix>(1, 1, 1, 1));
  out.Fill(out.Box(), MakePix<Pix>(0, 0, 0, 0));
  SteppedConvolution withMap(nullptr, kernel, area, 1, false, SteppedMapOptions{true, 0, 0});
  EXPECT_FALSE(withMap.RenderHorizontal(image, out));
  EXPECT_EQ(double(out.Line(4).pixels[5].alpha), 0.0);
}

TEST(MapConvolution, SizesMustMatch) {
  ProcessMap source(9, 12, false, true), smaller(8, 12, false, true);
  SteppedConvolution pass(nullptr, ConvolveTest::KernelOf({1, 2, 1}), ShortRect{0, 0, 9, 12}, 1, false);
  EXPECT_THROW(pass.RenderHorizontalProcessMap(&source, &smaller, nullptr, 10), LException);
}

// The spread blur over a real map: its two kernels' passes, in place.
TEST(MapConvolution, SpreadBlurRendersRealMaps) {
  InstallMatteServices();
  constexpr int kRows = 27, kColumns = 33;
  MatteHost host;
  PixWorld frame(kColumns, kRows);
  for (float threshold : {0.0f, 40.0f}) {
    ProcessMap map(kRows, kColumns, false, true), original(kRows, kColumns, false, true);
    FillRandom(map, 5);
    map.CopyTo(original);
    SpreadBlur blur(&host, frame, frame, 4.0f, 3.0f, ShortRect{0, 0, kRows, kColumns}, 3, threshold, 0, 0, nullptr,
                    nullptr, nullptr, 0);
    EXPECT_FALSE(blur.RenderProcessMap(&map, 16));
    std::vector<int> first(blur.FirstKernel().weights.begin(), blur.FirstKernel().weights.begin() + blur.FirstKernel().length);
    std::vector<int> second(blur.SecondKernel().weights.begin(),
                            blur.SecondKernel().weights.begin() + blur.SecondKernel().length);
    ASSERT_GT(first.size(), 1u);
    ProcessMap across(kRows, kColumns, false, true);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) {
        const double v = RenormalisedAt(original, first, false, x, y);
        across.Row(y)[x] = BuildTraits::kIsInteger ? MapCell(std::lround(v)) : MapCell(v);
      }
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) {
        double want = RenormalisedAt(across, second, true, x, y);
        // With a threshold the map is limited to it around the blur; the float build keeps the
        // map as it was.
        const double o = double(original.Row(y)[x]);
        if (threshold != 0.0f) want = BuildTraits::kIsInteger ? std::clamp(o, want - threshold, want + threshold) : o;
        ASSERT_NEAR(double(map.Row(y)[x]), want, BuildTraits::kIsInteger ? 1.01 : 1e-5) << x << "," << y;
      }
  }
}

// The five-point cross over a map's rows is the float-map form's over the same values.
TEST(MapConvolution, FivePointLineMatchesTheFloatMapForm) {
  constexpr int kRows = 7, kColumns = 9;
  ProcessMap source(kRows, kColumns, false, true), destination(kRows, kColumns, false, true);
  FillRandom(source, 9);
  Float32Map floats(kRows, kColumns, 0, 0, false, false), floatOut(kRows, kColumns, 0, 0, false, false);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) floats.Row(y)[x] = float(source.Row(y)[x]);
  FivePointConvolutionParams params;
  params.weightTop = 0.1f, params.weightLeft = 0.15f, params.weightCentre = 0.4f, params.weightRight = 0.25f;
  params.weightBottom = 0.1f;
  FivePointConvolution::RenderFloatMap(nullptr, floats, floatOut, params);
  FivePointConvolution::RenderProcessMap(nullptr, source, destination, params);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      EXPECT_NEAR(double(destination.Row(y)[x]), double(floatOut.Row(y)[x]), BuildTraits::kIsInteger ? 0.5 : 0.0);
  // In place gives the same.
  FivePointConvolution::RenderProcessMap(nullptr, source, source, params);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) EXPECT_EQ(source.Row(y)[x], destination.Row(y)[x]);
}

}  // namespace
