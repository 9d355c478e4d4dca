// Colour compositing through a process map (strip kind 2), against the formulas worked by hand.
#include <gtest/gtest.h>

#include "PixelChooserTestSupport.h"
#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/blend/PixelApplyMode.h"

namespace {

using namespace ChooserTest;

constexpr bool kFloat = kBuildBitsPerPixel == 128;
const double kTolerance = kFloat ? 1e-6 : 2.5 / double(BuildTraits::kWhite) + 1.0 / 1024;

// The settings in the build's units: opacity and mode mix as fractions in the float build,
// in 4096ths and 256ths in the integer builds.
float Opacity(double fraction) { return float(kFloat ? fraction : fraction * 4096); }
float ModeMix(double fraction) { return float(kFloat ? fraction : fraction * 256); }

double Red(const PixWorld& world, int x) { return world.Line(0).pixels[x].red / double(BuildTraits::kWhite); }
double Alpha(const PixWorld& world, int x) { return world.Line(0).pixels[x].alpha / double(BuildTraits::kWhite); }

// One row of map values over a destination row of the same red, composited with colour.
struct Row {
  explicit Row(std::vector<double> values, double destinationRed = 0.8) : map(1, int(values.size()), false, true) {
    for (size_t x = 0; x < values.size(); ++x) map.Row(0)[x] = Cell(values[x]);
    destination = ImageOf(int(values.size()), 1, [&](int, int) { return Rgb(destinationRed, 0.4, 0.6, 0.5); });
  }
  void Composite(double opacity, const Pix& colour, int mode, bool flag, double mix = 1.0,
                 const ProcessMap* second = nullptr) {
    map.SetCompositeColor(&destination, second, Opacity(opacity), colour, mode, flag, ModeMix(mix));
    map.CompositeColorOver();
  }
  ProcessMap map;
  PixWorld destination;
};

const Pix kColour = Rgb(0.2, 0.9, 0.1, 1.0);

TEST(CompositeColor, PlainMixMovesByTheMapAndAnOpacityBelowFull) {
  struct Case {
    double opacity, map, share;  // share: how far the pixel moves toward the colour
  } cases[] = {{2, 0.5, 0.5}, {1, 0.5, 0.5}, {0.5, 0.5, 0.25}, {0.5, 1, 0.5}, {1, 0, 0}};
  for (const Case& c : cases) {
    Row row({c.map});
    row.Composite(c.opacity, kColour, kApplyNormal, false);
    EXPECT_NEAR(Red(row.destination, 0), 0.8 + (0.2 - 0.8) * c.share, kTolerance) << c.opacity << " " << c.map;
    EXPECT_NEAR(Alpha(row.destination, 0), 0.5 + (1 - 0.5) * c.share, kTolerance) << "alpha mixes too";
  }
}

TEST(CompositeColor, ASecondMapGatesThePlainMixWithoutScalingIt) {
  Row row({0.5, 0.5});
  ProcessMap second(1, 2, false, true);
  second.Row(0)[0] = Cell(0.1);
  second.Row(0)[1] = 0;
  row.Composite(1, kColour, kApplyNormal, false, 1, &second);
  EXPECT_NEAR(Red(row.destination, 0), 0.8 + (0.2 - 0.8) * 0.5, kTolerance);
  EXPECT_NEAR(Red(row.destination, 1), 0.8, kTolerance) << "a second map of 0 skips the pixel";
}

TEST(CompositeColor, ApplyModeLimitsTheStrengthAtFull) {
  // Map 1 and opacity 3 (above full) give the mode-mixed value, as map 1 and opacity 1 do.
  for (double opacity : {3.0, 1.0}) {
    Row row({1.0});
    row.Composite(opacity, kColour, kApplyMultiply, true, 0.5);
    // M = 0.8 x 0.2 = 0.16; B' = 0.2 + (0.16 - 0.2) x 0.5 = 0.18.
    EXPECT_NEAR(Red(row.destination, 0), 0.18, kTolerance) << opacity;
    EXPECT_NEAR(Alpha(row.destination, 0), 0.5, kTolerance) << "alpha stays the destination's";
  }
  // Half strength moves half way from the destination toward B'.
  Row half({0.5});
  half.Composite(1, kColour, kApplyMultiply, true, 0.5);
  EXPECT_NEAR(Red(half.destination, 0), 0.8 + (0.18 - 0.8) * 0.5, kTolerance);
}

TEST(CompositeColor, ApplyModeScalesByTheSecondMapAndSkipsZeros) {
  Row row({1.0, 1.0, 0.0});
  ProcessMap second(1, 3, false, true);
  second.Row(0)[0] = Cell(0.5);
  second.Row(0)[1] = 0;
  second.Row(0)[2] = Cell(1);
  row.Composite(1, kColour, kApplyMultiply, true, 1, &second);
  EXPECT_NEAR(Red(row.destination, 0), 0.8 + (0.16 - 0.8) * 0.5, kTolerance);
  EXPECT_NEAR(Red(row.destination, 1), 0.8, kTolerance);
  EXPECT_NEAR(Red(row.destination, 2), 0.8, kTolerance);
  Row none({1.0});
  none.Composite(0, kColour, kApplyMultiply, true, 1);
  EXPECT_NEAR(Red(none.destination, 0), 0.8, kTolerance) << "opacity 0 leaves the pixel";
}

// Normal and the modes without a formula here change nothing under the mode flag; the same
// settings without it mix the colour in.
TEST(CompositeColor, ModesWithoutAFormulaLeaveTheStrip) {
  for (int mode : {0, 21, 25, 28, 35, 48}) {
    Row row({1.0});
    row.Composite(1, kColour, mode, true);
    EXPECT_NEAR(Red(row.destination, 0), 0.8, kTolerance) << mode;
  }
  Row plain({1.0});
  plain.Composite(1, kColour, kApplyNormal, false);
  EXPECT_NEAR(Red(plain.destination, 0), 0.2, kTolerance);
}

TEST(CompositeColor, ColourAndBoostModesComposite) {
  // Color gives the destination the colour's luminance with its own offsets.
  Row colour({1.0}, 0.5);
  const Pix grey = Rgb(0.5, 0.5, 0.5);
  colour.destination.Line(0).pixels[0] = grey;
  colour.Composite(1, Rgb(1, 1, 1), kApplyColor, true, 1);
  EXPECT_NEAR(Red(colour.destination, 0), 1.0, kTolerance);
  // Every boost mode brightens without going past white and keeps the destination's alpha.
  for (int mode = kApplyBoostExpo1; mode <= kApplyBoostBias; ++mode) {
    Row row({1.0}, 0.5);
    row.Composite(1, Rgb(0.5, 0.5, 0.5), mode, true, 1);
    EXPECT_GE(Red(row.destination, 0), 0.5 - kTolerance) << mode;
    EXPECT_LE(Red(row.destination, 0), 1.0 + kTolerance) << mode;
    EXPECT_NEAR(Alpha(row.destination, 0), 0.5, kTolerance) << mode;
  }
}

#if !defined(KRV_BUILD_FLOAT)
// The integer scales: a second map of 1024 or more leaves the value, a smaller one scales it.
TEST(CompositeColor, IntegerSecondMapOfFullOrMoreLeavesTheValue) {
  for (MapCell n : {MapCell(1024), MapCell(4000), MapCell(512)}) {
    Row row({0.5});
    ProcessMap second(1, 1, false, true);
    second.Row(0)[0] = n;
    row.Composite(1, kColour, kApplyMultiply, true, 1, &second);
    const double s = n >= 1024 ? 0.5 : 0.25;
    EXPECT_NEAR(Red(row.destination, 0), 0.8 + (0.16 - 0.8) * s, kTolerance) << n;
  }
}
#endif

// Destinations and second maps smaller than the map are refused before any pixel is touched.
TEST(CompositeColor, SmallerImagesAreRefused) {
  ProcessMap map(2, 4, false, true);
  PixWorld narrow(3, 2), shortImage(4, 1), fits(4, 2);
  ProcessMap smallSecond(2, 3, false, true);
  EXPECT_THROW(map.SetCompositeColor(&narrow, nullptr, Opacity(1), kColour, 0, false, 0), int);
  EXPECT_THROW(map.SetCompositeColor(&shortImage, nullptr, Opacity(1), kColour, 0, false, 0), int);
  EXPECT_THROW(map.SetCompositeColor(nullptr, nullptr, Opacity(1), kColour, 0, false, 0), int);
  EXPECT_THROW(map.SetCompositeColor(&fits, &smallSecond, Opacity(1), kColour, 0, false, 0), int);
  EXPECT_NO_THROW(map.SetCompositeColor(&fits, nullptr, Opacity(1), kColour, 0, false, 0));
  // Without settings the pass refuses too.
  ProcessMap unset(1, 1, false, true);
  EXPECT_THROW(unset.CompositeColorOver(), int);
}

}  // namespace
