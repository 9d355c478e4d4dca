/*
 * Drives settings from a key frame through the chooser setup and checks the result at each stage:
 * parameter blocks, chooser weights and drawn views. The fixture holds a host and one key frame. A
 * test writes entries into that key frame, builds a PixelChooserSetup from it and an image, and
 * often passes the setup on to FilterPixelChoosers to read weights or draw a view. Entries go in
 * before the setup is built, and the setup writes the view index back into the key frame. Other
 * tests call the channel conversion, the colour operation and the spline renderer directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../draw/RasterFixtures.h"
#include "PixelChooserTestSupport.h"
#include "chooser/AESplineRenderer.h"
#include "pixelops/processmap/ApplyPixelColor.h"
#include "chooser/FilterPixelChoosers.h"
#include "chooser/PixelChooserSetup.h"
#include "chooser/RegionParms.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "params/KeyFrame.h"

// The frame's chooser setup read from a settings key frame, the two choosers it builds and
// the views they draw, and the mask-path renderer, against direct formulas.
namespace {

using namespace ChooserTest;

ParameterValue F(float v) { return ParameterValue::FromFloat(v); }
ParameterValue I(int32_t v) { return ParameterValue::FromInt(v); }

std::shared_ptr<CPathGroup> GroupOf(const draw_test::Polygon& polygon) {
  const std::vector<int32_t> words = draw_test::PolygonPath({polygon});
  // Block sizes are in bytes, while the path is made of 32-bit words, hence the factor of 4 here
  // and in the copy below.
  TPathBlock* block = UPathBlock::NewBlock(uint32_t(words.size() * 4));
  std::memcpy(block->Path(), words.data(), words.size() * 4);
  auto path = std::make_unique<LPath>(block);
  UPathBlock::DisposeBlock(block);
  auto group = std::make_shared<CPathGroup>();
  group->AddPath(std::move(path), 0);
  return group;
}

// Each test starts with the view on, full intensity, and a region and mask-path transform that
// change nothing, so it only has to write the entries it is about.
class PixelChooserSetupTest : public ::testing::Test {
 protected:
  PixelChooserSetupTest() : mKeyFrame(&mHost) {
    Set(kViewModeEntry, I(kViewOn));
    Set(kIntensityEntry, F(100));
    // What the frame settings write for an untouched mask; key frames default otherwise.
    for (uint32_t id : {kRegionPoint1XEntry, kRegionPoint1YEntry, kRegionPoint2YEntry, kRegionFeatherEntry}) Set(id, F(0));
    // With a mask path, point 1 is the offset, point 2 X the scale and point 2 Y the rotation in
    // degrees. A scale of 1 with zeros elsewhere leaves the path where it was drawn.
    Set(kRegionPoint2XEntry, F(1));
    Set(kRegionReverseEntry, I(0));
    Set(kRegionKindEntry, I(0));
  }
  void Set(uint32_t id, ParameterValue v) { mKeyFrame.SetParamValue(id, v); }
  // Matte type 0 reads the black and white levels, on a 0 to 255 scale whatever the build's depth.
  // With 50 and 200, a grey of 125 weighs (125 - 50) / 150 = 0.5.
  void Levels(int channel, float black, float white, bool invert = false) {
    Set(kMatteChannelEntry, I(channel));
    Set(kMatteTypeEntry, I(0));
    Set(kMatteLevelsBlackEntry, F(black));
    Set(kMatteLevelsWhiteEntry, F(white));
    Set(kMatteInvertEntry, I(invert ? 1 : 0));
  }
  // The region chooser's weights over a width x height frame, row by row.
  std::vector<std::vector<double>> RegionWeights(int width, int height) {
    PixWorld world = ImageOf(width, height, [](int, int) { return Grey(0.5); });
    // Setup and choosers are rebuilt on each call, so entries changed between two calls take
    // effect. Region() is dereferenced unchecked, so a caller sets a region or mask path first.
    PixelChooserSetup setup(&mHost, mKeyFrame, world);
    FilterPixelChoosers choosers(nullptr, world, setup);
    std::vector<std::vector<double>> rows;
    for (int y = 0; y < height; ++y) rows.push_back(WeightsOf(*choosers.Region(), y));
    return rows;
  }

  // Members are initialised in declaration order, so the host has to stand before the key frame
  // that is built with its address; it is also destroyed after it.
  MatteHost mHost;
  KeyFrame mKeyFrame;
};

// Integer maps count in steps of 1/1024, so six steps of rounding are allowed there, about 0.006;
// the float build has to come much closer.
const double kTolerance = BuildTraits::kIsInteger ? 6.0 / 1024 : 1e-5;

TEST(ConvertMask, MapsEveryPopupItemAndCountsOthersAsNone) {
  // Popup items 0 to 9 map to themselves. From item 10 the order departs from the channel numbers:
  // 10 to 12 give 18 to 20, and 13 to 15 give 15 to 17.
  const PixelChoice expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 15, 16, 17};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ConvertMaskChannel(i), expected[i]) << i;
  for (int i : {-1, 16, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(ConvertMaskChannel(i), kChooseAll) << i;
}

// A matte channel, a region and a mask path are all set, so the view being off has to override
// three separate sources of a selection.
TEST_F(PixelChooserSetupTest, ViewOffChoosesNothingAndBuildsNothing) {
  Set(kViewModeEntry, I(kViewOff));
  Levels(1, 50, 200);
  Set(kRegionKindEntry, I(1));
  Set(kRegionPoint2YEntry, F(0.5));
  mKeyFrame.SetMaskPathGroup(GroupOf(draw_test::Square(1, 1, 5, 5)));
  // The temporary image ends with this statement, so the checks read nothing but the setup's own
  // fields.
  PixelChooserSetup setup(&mHost, mKeyFrame, PixWorld(8, 8));
  EXPECT_EQ(setup.mMatteParms.mode, kChooseAll);
  EXPECT_EQ(setup.mRegionParms.mode, kChooseAll);
  EXPECT_EQ(setup.mSpline, nullptr);
  EXPECT_EQ(setup.mActive, 0);
}

TEST_F(PixelChooserSetupTest, WritesBackTheViewIndex) {
  const int32_t views[] = {0, 1, 2, 3, 4, -7, INT32_MIN};
  // The index is the view less one, held at 0 from below: view 4 gives 3, while 0 and -7 give 0.
  // INT32_MIN shows that the low values are caught before subtracting, which would overflow.
  const int32_t indices[] = {0, 0, 1, 2, 3, 0, 0};
  for (size_t i = 0; i < std::size(views); ++i) {
    Set(kViewModeEntry, I(views[i]));
    PixelChooserSetup setup(&mHost, mKeyFrame, PixWorld(4, 4));
    EXPECT_EQ(mKeyFrame.GetParamValue(kViewIndexEntry).Int(), indices[i]) << views[i];
    // The setup itself keeps the view as it was set, negative values included; only the index
    // written back is limited.
    EXPECT_EQ(setup.mViewMode, views[i]);
  }
}

TEST_F(PixelChooserSetupTest, LevelsRampBetweenBlackAndWhiteAndFallWithInvert) {
  const std::vector<Pix> greys = {Grey(0), Grey(50 / 255.0), Grey(125 / 255.0), Grey(200 / 255.0), Grey(230 / 255.0)};
  for (bool invert : {false, true}) {
    Levels(1, 50, 200, invert);
    PixelChooserSetup setup(&mHost, mKeyFrame, PixWorld(5, 1));
    EXPECT_EQ(setup.mMatteParms.mode, kChooseLuma);
    EXPECT_TRUE(setup.mActive);
    PixWorld row = RowOf(greys);
    // Built straight from the matte parameters, so no region chooser takes part in these weights.
    PixelChooser chooser(0, setup.mMatteParms, row, nullptr, 100, nullptr);
    const std::vector<double> w = WeightsOf(chooser);
    // The five greys lie below black, on black, halfway, on white and above white, so both ends of
    // the ramp are checked on and beyond the level.
    const double rising[] = {0, 0, 0.5, 1, 1};
    for (size_t i = 0; i < greys.size(); ++i)
      EXPECT_NEAR(w[i], invert ? 1 - rising[i] : rising[i], kTolerance) << i << (invert ? " inverted" : "");
  }
}

TEST_F(PixelChooserSetupTest, ThresholdWithoutSoftnessIsARampOfWidthOneTenth) {
  Set(kMatteChannelEntry, I(1));
  Set(kMatteTypeEntry, I(1));
  Set(kMatteThresholdEntry, F(128));
  Set(kMatteThresholdSoftnessEntry, F(0));
  // A softness of 0 comes out as 0.1, which keeps the ramp from having zero width. It is centred
  // on the threshold: low is 128 - 0.1 / 2 = 127.95 and the ramp ends at 128.05.
  const PcParms p = MakeMaskParms(&mHost, mKeyFrame);
  EXPECT_FLOAT_EQ(p.low, 128 - 0.05f);
  EXPECT_NEAR(p.softness, 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(p.high, 1448.1547f);
  // Hue ranges are in degrees, and the falling ramp of an exchanged pair keeps its far end.
  const PcParms hue = MakeMaskParms(kChooseHue, 51, 102, PcColor{});
  EXPECT_FLOAT_EQ(hue.low, 72);
  EXPECT_FLOAT_EQ(hue.high, 360);
  // With black above white, the larger level becomes the upper end and the softness is their
  // distance, 102 - 51 = 51.
  const PcParms falling = MakeMaskParms(kChooseRed, 102, 51, PcColor{});
  EXPECT_FLOAT_EQ(falling.low, -1448.1547f);
  EXPECT_FLOAT_EQ(falling.high, 102);
  EXPECT_FLOAT_EQ(falling.softness, 51);
}

// Matte type 2 passes the range through unchanged, unlike type 1, which derives low and high from
// a threshold.
TEST_F(PixelChooserSetupTest, RangeKeepsItsValuesAndInvert) {
  Set(kMatteChannelEntry, I(9));
  Set(kMatteTypeEntry, I(2));
  Set(kMatteRangeFromEntry, F(10));
  Set(kMatteRangeToEntry, F(40));
  Set(kMatteRangeSoftnessEntry, F(5));
  Set(kMatteRangeInvertEntry, I(1));
  Set(kMatteColourEntry, ParameterValue::FromColour(255, 10, 20, 30));
  Set(kMatteBlurEntry, F(3));
  Set(kMatteChokeEntry, F(4));
  // The pixel aspect comes from the host and not from a key frame entry, so it is set before the
  // parameters are made.
  mHost.aspect = 2;
  const PcParms p = MakeMaskParms(&mHost, mKeyFrame);
  EXPECT_EQ(p.mode, kChooseRGBDiff);
  EXPECT_EQ(p.low, 10);
  EXPECT_EQ(p.high, 40);
  EXPECT_EQ(p.softness, 5);
  EXPECT_EQ(p.invert, 1);
  EXPECT_EQ(p.color.red, 10);
  EXPECT_EQ(p.color.blue, 30);
  EXPECT_EQ(p.blur, 3);
  EXPECT_EQ(p.choke, 4);
  EXPECT_EQ(p.pixelAspect, 2);
}

#if defined(KRV_BUILD_16BIT)
// A shift alone would turn 32768 into 256, which no longer fits a byte, so values with the top bit
// set give 255 directly. Below that the shift is enough: 12800 >> 7 = 100.
TEST(MakeMaskParms16, TopBitChannelsCountAsFullOthersShiftBySeven) {
  const PcParms p = MakeMaskParms(kChooseLuma, 1, 2, Pix64{{32768, 65535, 32767, 12800}});
  EXPECT_EQ(p.color.alpha, 255);
  EXPECT_EQ(p.color.red, 255);
  EXPECT_EQ(p.color.green, 255);  // 32767 >> 7
  EXPECT_EQ(p.color.blue, 100);
}

// The caller's 8-bit colour comes in as (v × 257) >> 1, 255 as 32768: every byte survives.
TEST(MakeMaskParms16, KeyColourBytesSurviveTheRoundTrip) {
  EXPECT_EQ(MakeMaskParms(kChooseLuma, 1, 2, Pix64{{16384, 32768, 0, 128}}).color.alpha, 128);
  for (uint32_t v = 0; v < 256; ++v) {
    // For v = 100 the word is 25700 >> 1 = 12850, and 12850 >> 7 gives 100 again.
    const uint16_t word = uint16_t(v == 255 ? 32768 : (v * 257) >> 1);
    const PcParms p = MakeMaskParms(kChooseLuma, 1, 2, Pix64{{word, word, word, word}});
    ASSERT_EQ(p.color.red, v);
  }
}
#endif

// A grey has no channel offsets from its own luminance, so it takes on the luminance of the colour
// alone and lands exactly on white.
TEST(ApplyPixelColor, GreyWithWhiteBecomesWhiteAndAlphaStays) {
  const Pix greyPixel = Rgb(0.5, 0.5, 0.5, 0.25);
  BuildTraits::Base grey = greyPixel;
  ApplyPixelColor(grey, Rgb(1, 1, 1));
  EXPECT_EQ(grey.alpha, greyPixel.alpha);
  EXPECT_EQ(grey.red, BuildTraits::kWhite);
  EXPECT_EQ(grey.green, BuildTraits::kWhite);
  EXPECT_EQ(grey.blue, BuildTraits::kWhite);
}

#if defined(KRV_BUILD_FLOAT)
TEST(ApplyPixelColor, KeepsTheOffsetsAndTakesTheColoursLuminance) {
  PixFloatBase p{1, 0.6f, 0.4f, 0.5f};
  const PixFloatBase c{1, 0.3f, 0.3f, 0.3f};
  const float lp = (77 * 0.6f + 150 * 0.4f + 29 * 0.5f) / 256;
  const float dr = 0.6f - lp, dg = 0.4f - lp, db = 0.5f - lp;
  // The offsets sum to zero under the 77/150/29 weights but not quite under 0.3/0.59/0.11. That
  // remainder, here about -0.0005, is taken off the colour's luminance of 0.3, giving l near
  // 0.3005 and a red near 0.429.
  const float l = (77 * 0.3f + 150 * 0.3f + 29 * 0.3f) / 256 - (0.3f * dr + 0.59f * dg + 0.11f * db);
  ApplyPixelColor(p, c);
  EXPECT_NEAR(p.red, dr + l, 1e-6);
  EXPECT_NEAR(p.green, dg + l, 1e-6);
  EXPECT_NEAR(p.blue, db + l, 1e-6);
  // Offsets that would leave 0..1 at a bright colour's luminance shrink together.
  PixFloatBase red{1, 1, 0, 0};
  ApplyPixelColor(red, PixFloatBase{1, 0.9f, 0.9f, 0.9f});
  // Red's offset is 1 - 77 / 256, about 0.699, but only 0.1 is left above a luminance of 0.9, so k
  // is about 0.143. Red and green were 1 apart, so they end k apart.
  const float lc = (77 + 150 + 29) * 0.9f / 256, rOff = 1 - 77.0f / 256, k = (1 - lc) / rOff;
  EXPECT_NEAR(red.red - red.green, k * 1.0f, 1e-5);
  EXPECT_LE(red.red, 1.0f + 1e-3f);  // the two luminance weightings differ slightly
}
#endif

TEST_F(PixelChooserSetupTest, MaskUnchosenTintsWeightZeroHalfRedAndKeepsWeightOne) {
  Set(kViewModeEntry, I(kViewMaskUnchosen));
  Levels(1, 50, 200);
  // Levels of 50 and 200 give black weight 0 and white weight 1. Starting from black, the tint
  // shows by itself: opaque, half red, no green or blue.
  PixWorld world = RowOf({Grey(0), Grey(1)});
  PixWorld out(2, 1);
  PixelChooserSetup setup(&mHost, mKeyFrame, world);
  FilterPixelChoosers choosers(nullptr, world, setup);
  choosers.MaskPixelChooser(out);
  const Pix tinted = out.Line(0).pixels[0], kept = out.Line(0).pixels[1];
  const double white = double(kBuildWhiteLevel), tol = BuildTraits::kIsInteger ? 1.0 / white : 1e-6;
  EXPECT_NEAR(tinted.alpha / white, 1, tol);
  EXPECT_NEAR(tinted.red / white, 0.5, tol);
  EXPECT_NEAR(tinted.green / white, 0, tol);
  EXPECT_NEAR(tinted.blue / white, 0, tol);
  // Compared byte for byte, since a pixel of weight 1 has to pass through without even a rounding
  // change.
  EXPECT_EQ(std::memcmp(&kept, &world.Line(0).pixels[1], sizeof(Pix)), 0);
  // Other bounds than the matte source: nothing drawn.
  PixWorld other(3, 1);
  choosers.MaskPixelChooser(other);
  EXPECT_EQ(other.Line(0).pixels[0].alpha, 0);
}

TEST_F(PixelChooserSetupTest, ViewsOfChoosersChoosingEverything) {
  // No matte channel, region or path is set here. The half-transparent second pixel tells the
  // views apart: the chosen view makes it opaque, the matte source view keeps its alpha.
  PixWorld world = RowOf({Grey(0.2), Rgb(0.1, 0.4, 0.9, 0.5)});
  for (int32_t view : {kViewOn, kViewChosen, kViewMatteSource}) {
    Set(kViewModeEntry, I(view));
    PixelChooserSetup setup(&mHost, mKeyFrame, world);
    FilterPixelChoosers choosers(nullptr, world, setup);
    PixWorld out(2, 1);
    choosers.MaskPixelChooser(out);
    for (int x = 0; x < 2; ++x) {
      const Pix& got = out.Line(0).pixels[x];
      if (view == kViewChosen) {
        EXPECT_EQ(got.alpha, BuildTraits::kWhite);
        EXPECT_EQ(got.red, BuildTraits::kWhite);
        EXPECT_EQ(got.blue, BuildTraits::kWhite);
      } else if (view == kViewMatteSource) {
        EXPECT_EQ(std::memcmp(&got, &world.Line(0).pixels[x], sizeof(Pix)), 0);
      } else {
        EXPECT_EQ(got.alpha, 0) << "view On draws nothing";
      }
    }
  }
}

TEST_F(PixelChooserSetupTest, ChosenPixelsMultiplyTheChoosersWeights) {
  Set(kViewModeEntry, I(kViewChosen));
  // Levels of 0 and 255 make the matte weight follow the grey itself, so it differs from column to
  // column.
  Levels(1, 0, 255);
  Set(kRegionKindEntry, I(1));  // inside rectangle over the left half
  Set(kRegionPoint1XEntry, F(0));
  Set(kRegionPoint1YEntry, F(0));
  Set(kRegionPoint2XEntry, F(0.5));
  Set(kRegionPoint2YEntry, F(1));
  PixWorld world = ImageOf(8, 2, [](int x, int) { return Grey(x / 7.0); });
  PixelChooserSetup setup(&mHost, mKeyFrame, world);
  FilterPixelChoosers choosers(nullptr, world, setup);
  const std::vector<double> region = WeightsOf(*choosers.Region()), matte = WeightsOf(*choosers.Matte());
  PixWorld out(8, 2);
  choosers.MaskPixelChooser(out);
  for (int x = 0; x < 8; ++x) {
    const Pix& got = out.Line(0).pixels[x];
    // Where the region weighs 1 and the grey is 2/7, red is about 0.286. Two weights, each with
    // its own rounding, enter the product, hence the doubled tolerance.
    EXPECT_NEAR(got.red / double(kBuildWhiteLevel), region[x] * matte[x], 2 * kTolerance) << x;
    EXPECT_EQ(got.alpha, BuildTraits::kWhite);
  }
}

TEST(SplineRenderer, MissingPathDrawsTheDottedPattern) {
  MatteHost host;
  KeyFrame kf(&host);
  // The null path selects the pattern: cells where both line and column are multiples of 4 get 0,
  // the others full weight.
  AESplineRenderer renderer(kf, nullptr, 9, 9, 1);
  std::vector<MapCell> row(9);
  for (int line : {0, 1, 4, 7, 8}) {
    renderer.RenderSplineMaskLine(line, 9, row.data(), PcParms{});
    for (int x = 0; x < 9; ++x) EXPECT_EQ(row[x], line % 4 == 0 && x % 4 == 0 ? MapCell(0) : kMapCellFull) << line << "," << x;
  }
}

// Exact coverage of pixel (x, y) by the rectangle, as a fraction.
double RectCover(int x, int y, double x0, double y0, double x1, double y1) {
  // Overlap of the pixel's unit interval with the rectangle, held at 0 when they do not meet.
  // Pixel 10 against 10.5 to 30.5 gives 0.5, and the corner pixel 0.5 * 0.5 = 0.25.
  const double w = std::max(0.0, std::min<double>(x + 1, x1) - std::max<double>(x, x0));
  const double h = std::max(0.0, std::min<double>(y + 1, y1) - std::max<double>(y, y0));
  return w * h;
}

TEST_F(PixelChooserSetupTest, MaskPathWeighsItsCoverageAndReverseGivesTheComplement) {
  for (bool reverse : {false, true}) {
    mKeyFrame.SetMaskPathGroup(GroupOf(draw_test::Square(10.5, 10.5, 30.5, 30.5)));
    Set(kRegionReverseEntry, I(reverse ? 1 : 0));
    const auto rows = RegionWeights(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Edges at half pixels allow only 0, 1/4, 1/2 and 1 as coverage. All are exact in the
        // cells of either kind of build, so no rounding allowance is needed.
        const double c = RectCover(x, y, 10.5, 10.5, 30.5, 30.5);
        ASSERT_DOUBLE_EQ(rows[y][x], reverse ? 1 - c : c) << x << "," << y;
      }
    EXPECT_EQ(rows[10][10], reverse ? 0.75 : 0.25);
  }
}

TEST_F(PixelChooserSetupTest, MaskPathMovesByOffsetScaleAndRotation) {
  // Offsets are fractions of the frame: 0.25 of 64 moves by 16 pixels. Scale and rotation act
  // about the rectangle's centre (20.5, 15.5), so half scale gives 15.5 to 25.5 across and 13 to
  // 18 down, and the offset of 8 then makes that 21 to 26.
  struct Case {
    float offsetH, offsetV, scale, rotation;
    double x0, y0, x1, y1;  // where the rectangle (10.5, 10.5)-(30.5, 20.5) lands
  } cases[] = {
      {0.25f, 0, 1, 0, 26.5, 10.5, 46.5, 20.5},
      {0, 0.125f, 0.5f, 0, 15.5, 21, 25.5, 26},
      {0, 0, 1, 90, 15.5, 5.5, 25.5, 25.5},
  };
  for (const Case& c : cases) {
    mKeyFrame.SetMaskPathGroup(GroupOf(draw_test::Square(10.5, 10.5, 30.5, 20.5)));
    Set(kRegionPoint1XEntry, F(c.offsetH));
    Set(kRegionPoint1YEntry, F(c.offsetV));
    Set(kRegionPoint2XEntry, F(c.scale));
    Set(kRegionPoint2YEntry, F(c.rotation));
    const auto rows = RegionWeights(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_NEAR(rows[y][x], RectCover(x, y, c.x0, c.y0, c.x1, c.y1), 1e-3) << c.rotation << " at " << x << "," << y;
  }
}

TEST_F(PixelChooserSetupTest, MaskPathFeatherBlursByTwicePixelAspect) {
  mKeyFrame.SetMaskPathGroup(GroupOf(draw_test::Square(1, 1, 5, 5)));
  Set(kRegionFeatherEntry, F(10));
  Set(kRegionKindEntry, I(1));
  PixelChooserSetup setup(&mHost, mKeyFrame, PixWorld(8, 8));
  ASSERT_NE(setup.mSpline, nullptr);
  EXPECT_TRUE(setup.mActive);
  // The feather of 10 becomes a blur of 20 at the host's default aspect. It goes to the blur
  // alone, and the softness stays 0.
  EXPECT_EQ(setup.mRegionParms.blur, 20);
  EXPECT_EQ(setup.mRegionParms.softness, 0);
  // A key frame nobody attached a path to renders no path, whatever its mask slots hold.
  KeyFrame plain(&mHost);
  plain.SetParamValue(kViewModeEntry, I(kViewOn));
  plain.SetParamValue(kMaskLowEntry, I(0x12345678));
  plain.SetParamValue(kMaskHighEntry, I(0x7fff));
  PixelChooserSetup none(&mHost, plain, PixWorld(8, 8));
  EXPECT_EQ(none.mSpline, nullptr);
}

TEST(SplineRenderer, FullCoverageWeighsFullAndInvertsToZero) {
  MatteHost host;
  KeyFrame kf(&host);
  // The renderer reads offset, scale and rotation from the key frame itself. This one lacks the
  // fixture's values, so the transform that changes nothing is written here.
  for (uint32_t id : {kRegionPoint1XEntry, kRegionPoint1YEntry, kRegionPoint2YEntry}) kf.SetParamValue(id, F(0));
  kf.SetParamValue(kRegionPoint2XEntry, F(1));
  // Declared before the renderer, the group outlives it and keeps the path available for both
  // calls.
  auto group = GroupOf(draw_test::Square(0, 0, 4, 1));
  AESplineRenderer renderer(kf, group->GetPath(0), 4, 1, 1);
  std::vector<MapCell> row(4);
  // Inversion is taken from the parameters of each call, so one renderer serves both cases.
  PcParms inverted;
  inverted.invert = 1;
  renderer.RenderSplineMaskLine(0, 4, row.data(), inverted);
  for (MapCell w : row) EXPECT_EQ(w, MapCell(0));
  renderer.RenderSplineMaskLine(0, 4, row.data(), PcParms{});
  for (MapCell w : row) EXPECT_EQ(w, kMapCellFull);
}

}  // namespace
