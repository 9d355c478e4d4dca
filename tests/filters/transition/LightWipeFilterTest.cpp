// "KRV Light Wipe" through the test host: its table, descriptions and host storage, its
// answers, the supervision and the overlays, and its pixels: against the shape worked out
// directly, worked values, the ends, Manual sizes, the automatic mode with its preview, the
// drop shadow, damaged values, tiny layers and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "LightWipeReference.h"
#include "chooser/MatteServices.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/lightwipe/LightWipeFilter.h"
#include "filters/transition/lightwipe/LightWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace LightWipeFilterNS;
using namespace transitionparams;
using lightwipetest::RGBA;

namespace {

using filtertest::HostedFilter;

using LightWipe = transitiontest::ShadowedTransitionTest;

// The worked numbers below rest on this size: the default centre falls on (32, 24), 40 pixels from
// the corner (0, 0), and the Manual radius is 0.8 × 64 at "Size" 100.
constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
// The ids of "Drop Shadow On" and "Show Overlay Controls", as the table test lists them.
constexpr uint32_t kShadowOnID = 0x8E00AD, kShowOverlaysID = 0x84002E;

// Alpha runs from 0.4 at the left edge to 1 at the right and never reaches 0, so a zero alpha in a
// result was made by the wipe. The colours vary along both axes, which makes a sample taken from
// the wrong place visible.
PF_PixelFloat PictureAt(int x, int y) {
  return PF_PixelFloat{float(0.4 + 0.6 * x / (kW - 1)), float(x) / (kW - 1), float(y) / (kH - 1),
                       float(0.5 + 0.4 * std::sin(0.1 * (x + y)))};
}

// The pixel function is copied into the layer, because the layer is used after this call has
// returned. The first argument the layer passes is dropped, so the picture depends on x and y
// alone.
testhost::LayerSource Layer(int w, int h, std::function<PF_PixelFloat(int, int)> pixel) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [pixel](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

using transitiontest::Rendered;
using transitiontest::Setting;

// The slider counts only while "Animation" is on Pct. Done, so both are set together. A test that
// wants another mode has to set the popup after this call, or it is overwritten.
void PctDone(HostedFilter& h, double fraction) {
  h.SetPopup(kAnimationID, kPctDone);
  h.SetSlider(kPercentDoneID, fraction);
}

Rendered RenderWith(const Setting& set, const testhost::LayerSource& layer = Layer(kW, kH, PictureAt),
                    int32_t time = 0) {
  return transitiontest::RenderHosted(kFilterID, layer, set, {0, time, nullptr});
}

// Divides by the build's white level without clamping, so a float channel above 1 stays visible to
// the checks.
RGBA Unit(const Pix& p) {
  return RGBA{double(p.alpha) / kWhite, double(p.red) / kWhite, double(p.green) / kWhite, double(p.blue) / kWhite};
}

// The layer as the host hands it in this depth.
std::vector<Pix> Source(const testhost::LayerSource& layer = Layer(kW, kH, PictureAt)) {
  // Rendered at "Percent Done" 0, where the wipe leaves the layer as it is. Comparisons then start
  // from pixels already in the build's depth, and the rounding of the float picture to that depth
  // does not count as an error.
  return RenderWith([](HostedFilter& h) { PctDone(h, 0); }, layer).pixels;
}

// One step of an integer build in units of white, and 0 in float. It is added to tolerances that
// would otherwise be finer than the depth can store.
const double kLevel = BuildTraits::kIsInteger ? 1.0 / kWhite : 0.0;

TEST_F(LightWipe, TableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 28u);
  struct Row {
    // Rows for table entries 2 to 27; entry 1 is checked by its name alone. The offset i + 2 below
    // ties the two together, so an entry inserted in the table shifts every row after it.
    uint32_t id;
    const char* name;
    int64_t flags, count;
  } rows[] = {{0x84002e, "Show Overlay Controls", 0x2, 0}, {0x710038, "Animation", 0x20, 3},
              {0x7100b0, "Animation Tuning", 0x20, 2},     {0x7100af, "View Ease Curve", 0x20, 2},
              {0x7100ab, "Hold In", 0x2, 1},               {0x7100ac, "Hold Out", 0x2, 1},
              {0x7100ad, "Ease In", 0x2, 1},               {0x7100ae, "Ease Out", 0x2, 1},
              {0x7100b1, "", 0x20, 2},                     {0x710039, "Percent Done", 0x800, 2},
              {0x710001, "Center", 0x20, 2},               {0x710003, "Size", 0x20, 1},
              {0x7100a4, "Shape", 0x20, 3},                {0x7100a3, "Orientation", 0x20, 2},
              {0x7100a5, "Intensity", 0x20, 3},            {0x7100a6, "Color from Source", 0x20, 2},
              {0x7100a7, "Color", 0x20, 1},                {0x71003a, "Reverse Transition", 0x20, 1},
              {0x8e00ad, "Drop Shadow On", 0x20, 2},       {0x8e00ae, "Drop Shadow", 0x20, 2},
              {0x8e008f, "Color", 0x20, 2},                {0x8e0090, "Strength", 0x20, 1},
              {0x8e0091, "Direction", 0x20, 1},            {0x8e0092, "Distance", 0x20, 1},
              {0x8e0093, "Softness", 0x20, 1},             {0x8e00af, "", 0x20, 2}};
  EXPECT_STREQ(table[1].mName, "KRV Light Wipe");
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i + 2);
    EXPECT_EQ(table[i + 2].mParamID, rows[i].id);
    EXPECT_STREQ(table[i + 2].mName, rows[i].name);
    EXPECT_EQ(table[i + 2].mFlags, rows[i].flags);
    EXPECT_EQ(table[i + 2].mNumber, rows[i].count);
  }
  // Entry 3 is "Animation" and entry 14 is "Shape". The order of the words fixes the values the
  // tests pass to SetPopup, counted from 0.
  EXPECT_STREQ(table[3].mText, "Manual|Auto|Pct. Done");
  EXPECT_STREQ(table[14].mText, "Doors|Radial|Rectangular");

  // The helper hands back the filter it checked, and the questions below are put to that same
  // object, hence the stop on null.
  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Light Wipe", 288, 4, 0x1000, true, true, true});
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Light Wipe");
  EXPECT_EQ(filter->GetNumberOfParams(), 28);
  EXPECT_FALSE(filter->CanBeOneInputFilter());
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  // The list ends with -1. It holds every parameter of the rows above except "Show Overlay
  // Controls", with "Percent Done" and the shape controls moved ahead of the tuning group.
  const int ez[] = {0x710038, 0x710039, 0x710001, 0x710003, 0x7100a4, 0x7100a3, 0x7100a5, 0x7100a6, 0x7100a7,
                    0x71003a, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad,
                    0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(filter->GetEZModeControls()[i], ez[i]) << i;
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  // Indexed by control number. A positive entry is the expected storage id; 0, which also fills
  // the places after the last value given, means that the parameter keeps its own id. Control 11,
  // "Percent Done", is stored as 1, while control 13, "Size", stays 0x710003.
  const int stored[28] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 7, 3, 4, 6, 5, 8};
  for (short c = 1; c < 28; ++c)
    EXPECT_EQ(filter->MapControlIDForHostStorage(c), stored[c] > 0 ? stored[c] : int(table[size_t(c)].mParamID)) << c;
  // 28 is one past the last control and must give 0.
  EXPECT_EQ(filter->MapControlID(28), 0);
}

TEST_F(LightWipe, DescriptionsTrackerTargetsAndStorage) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  transitiontest::ExpectSlider(hosted, kSizeID, 0, 10000, 0, 300, 35);
  transitiontest::ExpectSlider(hosted, kIntensityID, 0, 4, 0, 2, 1);
  // Declared popup defaults count from 1, unlike the values given to SetPopup: 3 is "Pct. Done"
  // and the 2 below is "Radial".
  EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 3);
  EXPECT_EQ(hosted.Declared(kShapeID).u.pd.dephault, 2);
  EXPECT_EQ(hosted.Declared(kShowOverlaysID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kReverseID).u.bd.dephault, 0);
  const PF_Pixel white = hosted.Declared(kColorID).u.cd.dephault;
  EXPECT_EQ(white.alpha, 255);
  EXPECT_EQ(white.red, 255);
  EXPECT_EQ(white.green, 255);
  EXPECT_EQ(white.blue, 255);
  // The same storage ids as in the table test, this time as the host received them during setup.
  // "Size" has no short id and keeps its parameter id.
  EXPECT_EQ(hosted.StoredID(kPercentDoneID), 1u);
  EXPECT_EQ(hosted.StoredID(kCenterID), 2u);
  EXPECT_EQ(hosted.StoredID(kShapeID), 7u);
  EXPECT_EQ(hosted.StoredID(kOrientationID), 3u);
  EXPECT_EQ(hosted.StoredID(kIntensityID), 4u);
  EXPECT_EQ(hosted.StoredID(kColorFromSourceID), 6u);
  EXPECT_EQ(hosted.StoredID(kColorID), 5u);
  EXPECT_EQ(hosted.StoredID(kReverseID), 8u);
  EXPECT_EQ(hosted.StoredID(kSizeID), kSizeID);
  filtertest::InCall(hosted, [&](FilterShell& f) {
    // Light Wipe's own "Percent Done" wins over the wipe group's; the tracker group is there.
    const ParamDescription& map = dynamic_cast<LightWipeFilter&>(f).GetParamDescription();
    EXPECT_EQ(*map.Find(kPercentDoneID), ParamDescriptor(0, 1, 0, 1, 0, 39, 0));
    EXPECT_TRUE(map.exists(0x400023));
    EXPECT_TRUE(map.exists(0x5E3044));
    // Without tracker controls the "Apply" popup reads 0: no target.
    EXPECT_EQ(f.GetMTApplyParam(0), 0);
    EXPECT_EQ(f.GetMTApplyParam(1), 0);
  });
  hosted.Finish();
}

// Against the shape worked out directly, in all three shapes, both directions, both qualities
// (Doors at best quality is the area sampler's: it is checked on a plain layer below).
TEST_F(LightWipe, PixelsFollowTheShapeWorkedOutDirectly) {
  const std::vector<Pix> source = Source();
  // The reference reads the depth-converted pixels, not PictureAt, so both sides start from the
  // same values. The lambda refers to source, which has to outlive it.
  const lightwipetest::Picture at = [&](int x, int y) { return Unit(source[size_t(y * kW + x)]); };
  // fraction counts in the Pct. Done cases and size in the Manual ones; the last two cases
  // therefore leave fraction at 0.
  struct Case {
    int shape;
    bool reverse, hq;
    double fraction, orientation, cx, cy, intensity;
    bool fromSource;
    int animation;
    double size;
  } cases[] = {
      {kRadial, false, true, 0.5, 0, 0.5, 0.5, 1, false, kPctDone, 0},
      {kRadial, true, true, 0.3, 0, 0.3, 0.6, 0.7, true, kPctDone, 0},
      {kRadial, false, false, 0.4, 0, 0.7, 0.4, 2, true, kPctDone, 0},
      {kRectangular, false, true, 0.45, 30, 0.5, 0.5, 1.5, false, kPctDone, 0},
      {kRectangular, true, false, 0.6, -45, 0.4, 0.5, 1, true, kPctDone, 0},
      {kDoors, false, false, 0.5, 20, 0.5, 0.5, 1, true, kPctDone, 0},
      {kDoors, true, false, 0.35, 90, 0.6, 0.5, 3, false, kPctDone, 0},
      {kRadial, false, true, 0, 0, 0.5, 0.5, 1, true, kManual, 30},
      {kRectangular, true, true, 0, 10, 0.5, 0.5, 1, false, kManual, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " reverse " << c.reverse << " hq " << c.hq << " at "
                                    << c.fraction << " size " << c.size);
    const Rendered r = RenderWith([&](HostedFilter& h) {
      h.effect.Settings().mQuality = c.hq ? PF_Quality_HI : PF_Quality_LO;
      PctDone(h, c.fraction);
      // This comes after PctDone, which has just selected Pct. Done; the other way round the
      // Manual cases would lose their mode.
      h.SetPopup(kAnimationID, c.animation);
      h.SetSlider(kSizeID, c.size);
      h.SetPopup(kShapeID, c.shape);
      h.SetCheckbox(kReverseID, c.reverse);
      h.SetSlider(kOrientationID, c.orientation);
      h.SetSlider(kIntensityID, c.intensity);
      h.SetCheckbox(kColorFromSourceID, c.fromSource);
      // The host's point is in pixels, while the reference takes the centre as a share of the
      // layer: 0.3 becomes 19.2 across.
      h.effect.Params().SetPoint(h.IndexOf(kCenterID), c.cx * kW, c.cy * kH);
      h.effect.Params().SetColor(h.IndexOf(kColorID), PF_Pixel{255, 255, 200, 100});
    });
    ASSERT_EQ(r.err, 0);
    lightwipetest::Settings s;
    s.shape = c.shape;
    s.reverse = c.reverse;
    s.highQuality = c.hq;
    s.fraction = c.fraction;
    s.orientation = c.orientation;
    s.cx = c.cx;
    s.cy = c.cy;
    s.intensity = c.intensity;
    s.fromSource = c.fromSource;
    s.animation = c.animation;
    s.size = c.size;
    // The same light as the 8-bit colour set above: 255, 200 and 100 divided by 255.
    s.colour = RGBA{1, 1, 200 / 255.0, 100 / 255.0};
    double worst = 0;
    int compared = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const lightwipetest::Where w = lightwipetest::Locate(s, kW, kH, x, y);
        // Pixels within a hair of a threshold may fall either way in single precision.
        bool edge = false;
        for (double t : {w.R - 1.5, w.R, w.R + 1}) edge = edge || std::fabs(w.d - t) < 1e-3;
        if (edge) continue;
        const RGBA want = lightwipetest::Reference(s, at, kW, kH, x, y);
        const RGBA got = Unit(r.pixels[size_t(y * kW + x)]);
        // Integer builds cannot store more than white, so the reference is cut to 0..1 before
        // comparing. In float, light above 1 has to match as it is.
        const auto limit = [](double v) { return BuildTraits::kIsInteger ? std::clamp(v, 0.0, 1.0) : v; };
        worst = std::max({worst, std::fabs(got.a - limit(want.a))});
        // Where either alpha is close to 0 the colour hardly shows, so only the alpha is held to
        // the reference there.
        if (want.a > 0.01 && got.a > 0.01)
          worst = std::max({worst, std::fabs(got.r - limit(want.r)), std::fabs(got.g - limit(want.g)),
                            std::fabs(got.b - limit(want.b))});
        ++compared;
      }
    // Pixels near a threshold are skipped, so this makes sure that more than 1536 of the 3072 were
    // really compared.
    EXPECT_GT(compared, kW * kH / 2);
    // Bilinear weights on a 1/256 grid; the integer builds' levels.
    EXPECT_LE(worst, (c.hq ? 6e-3 : 5e-4) + 1.5 * kLevel);
  }
}

TEST_F(LightWipe, WorkedValuesOnAGreyLayer) {
  // On a uniform layer the result depends only on the distance from the centre, so single pixels
  // can be worked out by hand. The defaults give a circle, at 0.5 with radius R = 20, half of the
  // 40 pixels to the corner.
  const testhost::LayerSource grey = Layer(kW, kH, [](int, int) { return PF_PixelFloat{1, 0.25f, 0.25f, 0.25f}; });
  const double tolerance = BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-4;
  auto at = [](const Rendered& r, int x, int y) { return Unit(r.pixels[size_t(y * kW + x)]); };
  const Rendered normal = RenderWith([](HostedFilter& h) { PctDone(h, 0.5); }, grey);
  ASSERT_EQ(normal.err, 0);
  // Ten pixels from the centre is well inside the opening. At (62, 24) the distance is 30 and the
  // light is 20 / 30.001 = 0.66664, added to the grey: 0.25 + 0.66664 = 0.91664.
  EXPECT_EQ(at(normal, 42, 24).a, 0.0);
  EXPECT_NEAR(at(normal, 62, 24).a, 1.0, tolerance);
  EXPECT_NEAR(at(normal, 62, 24).r, 0.91664, tolerance);
  // At (51, 24) the distance 19 lies in the soft edge between R - 1.5 and R. The light is at its
  // full 1, so red is 0.25 + 1 = 1.25, and the alpha is (19.001 - 18.5) / 1.5 = 0.334.
  if (!BuildTraits::kIsInteger) {
    EXPECT_NEAR(at(normal, 51, 24).r, 1.25, tolerance);  // channels may exceed 1 in float
    EXPECT_NEAR(at(normal, 51, 24).a, 0.334, 1e-3);
  } else {
    EXPECT_EQ(at(normal, 51, 24).r, 1.0);  // saturated at white
    EXPECT_NEAR(at(normal, 51, 24).a, 0.334, 1e-3 + tolerance);
  }
  const Rendered reverse = RenderWith(
      [](HostedFilter& h) {
        PctDone(h, 0.5);
        h.SetCheckbox(kReverseID, true);
      },
      grey);
  // In reverse the same edge blends layer and light: 0.666 * 0.25 + 0.334 * 1 = 0.5005, with full
  // alpha. Farther out the light stands alone, so its colour is white and the falloff 0.66664
  // moves into the alpha.
  EXPECT_NEAR(at(reverse, 51, 24).r, 0.5005, 1e-3 + tolerance);
  EXPECT_NEAR(at(reverse, 51, 24).a, 1.0, tolerance);
  EXPECT_NEAR(at(reverse, 62, 24).r, 1.0, tolerance);
  EXPECT_NEAR(at(reverse, 62, 24).a, 0.66664, tolerance);
  EXPECT_NEAR(at(reverse, 42, 24).r, 0.25, tolerance);  // the layer stays inside
  EXPECT_NEAR(at(reverse, 42, 24).a, 1.0, tolerance);
}

// At the defaults the square's centre falls on pixel (32, 24): it takes its own colour, lit.
TEST_F(LightWipe, TheSquaresCentreIsDefined) {
  // At 0.5 the centre lies deep inside the opening and is cleared. At 0.0001 the opening is only
  // 0.004 wide, so the centre sits on its edge, where the distance to divide by is almost 0.
  for (const double fraction : {0.5, 0.0001}) {
    SCOPED_TRACE(fraction);
    const std::vector<Pix> source = Source();
    const Rendered r = RenderWith([&](HostedFilter& h) {
      PctDone(h, fraction);
      h.SetPopup(kShapeID, kRectangular);
    });
    // Every pixel is checked, because one division by zero would put NaN into a float build
    // without any error from the render.
    for (const Pix& p : r.pixels) {
      const RGBA u = Unit(p);
      ASSERT_FALSE(std::isnan(u.a) || std::isnan(u.r) || std::isnan(u.g) || std::isnan(u.b));
    }
    const RGBA centre = Unit(r.pixels[size_t(24 * kW + 32)]);
    // Source alpha at column 32 is 0.4 + 0.6 * 32 / 63 = 0.705 and red 0.508, so the lit red is
    // 0.358 + 1 = 1.358 in float and white in integer builds. The pixel is 0.003 inside the edge,
    // so its alpha is 1 - 0.003 * 2 / 3 = 0.998.
    if (fraction < 0.01) {
      // R below 1.5: the centre is lit by its own colour at full strength (k = R / 0.001).
      const RGBA s = Unit(source[size_t(24 * kW + 32)]);
      const double lit = s.a * s.r + 1.0;  // alpha L' + A − L'A = 1 with L' = 1
      EXPECT_NEAR(centre.r, BuildTraits::kIsInteger ? 1.0 : lit, 1e-3 + kLevel);
      EXPECT_NEAR(centre.a, 1.0 * (1 - (0.0001 * 40 - 0.001) * (2.0 / 3.0)), 1e-3 + kLevel);
    } else {
      EXPECT_EQ(centre.a, 0.0);
    }
  }
}

TEST_F(LightWipe, TheEndsAndManualSizes) {
  const std::vector<Pix> source = Source();
  // Compares bytes, so "the same" means bit for bit in every channel. clear below looks at the
  // alpha alone, as the colour of a cleared pixel is left open.
  auto same = [&](const Rendered& r) {
    for (size_t i = 0; i < source.size(); ++i)
      if (std::memcmp(&r.pixels[i], &source[i], sizeof(Pix)) != 0) return false;
    return true;
  };
  auto clear = [&](const Rendered& r) {
    for (const Pix& p : r.pixels)
      if (p.alpha != 0) return false;
    return true;
  };
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    // A finished wipe is empty in both directions.
    EXPECT_TRUE(clear(RenderWith([&](HostedFilter& h) {
      PctDone(h, 1);
      h.SetCheckbox(kReverseID, reverse);
    })));
    const Rendered zero = RenderWith([&](HostedFilter& h) {
      h.SetPopup(kAnimationID, kManual);
      h.SetSlider(kSizeID, 0);
      h.SetCheckbox(kReverseID, reverse);
    });
    // With "Size" 0 the shape is empty. The normal wipe removes what is inside and so keeps the
    // whole layer; the reverse keeps only what is inside and so has nothing left.
    EXPECT_TRUE(reverse ? clear(zero) : same(zero));
  }
  EXPECT_TRUE(same(RenderWith([](HostedFilter& h) { PctDone(h, 0); })));
  // "Size" 100: a circle of 0.8 × 64 = 51.2 around the centre (32, 24).
  const Rendered big = RenderWith([](HostedFilter& h) {
    h.SetPopup(kAnimationID, kManual);
    h.SetSlider(kSizeID, 100);
    h.SetCheckbox(kReverseID, true);
  });
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double d = std::hypot(x - 32.0, y - 24.0);
      // The farthest pixel, (0, 0), is 40 away and the limit is 49.7, so in effect the whole layer
      // must come back unchanged.
      if (d < 51.2 - 1.5) {
        ASSERT_EQ(std::memcmp(&big.pixels[size_t(y * kW + x)], &source[size_t(y * kW + x)], sizeof(Pix)), 0);
      }
    }
  const Rendered small = RenderWith([](HostedFilter& h) {
    h.SetPopup(kAnimationID, kManual);
    h.SetSlider(kSizeID, 25);  // radius 12.8
  });
  // The soft edge runs from 12.8 - 1.5 = 11.3 to 12.8. Eleven pixels out is still fully open and
  // fourteen is past the edge.
  EXPECT_EQ(small.pixels[size_t(24 * kW + 32 + 11)].alpha, 0);
  EXPECT_NE(small.pixels[size_t(24 * kW + 32 + 14)].alpha, 0);
}

// Doors at best quality samples the edge through the area resampler: on a plain layer the
// band's light is the layer's colour times k, and "Orientation" 90 opens left and right.
TEST_F(LightWipe, DoorsOpenAcrossTheirOrientation) {
  const testhost::LayerSource plain = Layer(kW, kH, [](int, int) { return PF_PixelFloat{1, 0.2f, 0.3f, 0.4f}; });
  for (const double orientation : {0.0, 90.0}) {
    SCOPED_TRACE(orientation);
    const Rendered r = RenderWith(
        [&](HostedFilter& h) {
          PctDone(h, 0.5);
          h.SetPopup(kShapeID, kDoors);
          h.SetSlider(kOrientationID, orientation);
        },
        plain);
    // At 0 the band is horizontal (P = 24, R = 12); at 90 vertical (P = 32, R = 16).
    const bool across = orientation == 90;
    // The probes keep clear of the edge on both sides: 8 and 10 pixels from the centre against
    // openings of 12 and 16, then 20 and 28 beyond them. At 0 they move along y and at 90 along x,
    // so a band turned the wrong way fails.
    const int inside = across ? 24 * kW + 32 + 10 : (24 + 8) * kW + 32;
    const int outside = across ? 24 * kW + 32 + 28 : (24 + 20) * kW + 32;
    EXPECT_EQ(r.pixels[size_t(inside)].alpha, 0);
    const RGBA o = Unit(r.pixels[size_t(outside)]);
    EXPECT_NEAR(o.a, 1.0, kLevel + 1e-6);
    // Lit by the white light: 0.2 + k with k = R / d.
    const double k = across ? 16.0 / 28.001 : 12.0 / 20.001;
    EXPECT_NEAR(o.r, std::min(0.2 + k, BuildTraits::kIsInteger ? 1.0 : 9.0), 2e-3 + kLevel);
  }
}

TEST_F(LightWipe, AutoFollowsTheLayersTimeAndPreviewsTheCurve) {
  const std::vector<Pix> source = Source();
  // Auto takes no fraction from the sliders, only from the time of the render, so time is what
  // varies here.
  auto autoAt = [](int32_t time, bool view) {
    return RenderWith(
        [view](HostedFilter& h) {
          h.SetPopup(kAnimationID, kAuto);
          h.SetCheckbox(kViewEaseCurveID, view);
        },
        Layer(kW, kH, PictureAt), time);
  };
  // Time 0 is the start of the transition and must give the layer back untouched.
  const Rendered first = autoAt(0, false);
  ASSERT_EQ(first.err, 0);
  EXPECT_TRUE(transitiontest::SamePixels(first.pixels, source));
  // 40 % of the layer's 4800 units is Pct. Done 0.4; the preview over every frame, only in Auto.
  const Rendered at40 = autoAt(1920, false);
  const Rendered keyed = RenderWith([](HostedFilter& h) { PctDone(h, 0.4); });
  for (size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(Unit(at40.pixels[i]).a, Unit(keyed.pixels[i]).a, 1e-3 + kLevel);
  // The curve is drawn with one green pixel per column, 64 in all, whether the picture below it is
  // whole, half open or, at the last time unit, almost gone.
  for (const int32_t time : {0, 1920, 4799}) EXPECT_EQ(transitiontest::GreenPixels(autoAt(time, true)), kW) << time;
  // Outside Auto the checkbox changes nothing, so "View Ease Curve" with Pct. Done 0 still gives
  // the bare layer.
  EXPECT_TRUE(transitiontest::SamePixels(source, RenderWith([](HostedFilter& h) {
                                                  PctDone(h, 0);
                                                  h.SetCheckbox(kViewEaseCurveID, true);
                                                }).pixels));
}

TEST_F(LightWipe, TheShadowAndTheReverse) {
  auto wiped = [](bool shadow, bool reverse) {
    return RenderWith([=](HostedFilter& h) {
      PctDone(h, 0.6);
      h.SetCheckbox(kShadowOnID, shadow);
      h.SetCheckbox(kReverseID, reverse);
    });
  };
  // Two renders that differ only in the shadow, so any difference between them is the shadow's.
  const Rendered plain = wiped(false, false), shadowed = wiped(true, false);
  ASSERT_EQ(shadowed.err, 0);
  int darkened = 0;
  // The shadow can be told apart where the wipe has cleared the layer: alpha 0 without it, more
  // than 0 with it.
  for (size_t i = 0; i < plain.pixels.size(); ++i)
    if (plain.pixels[i].alpha == 0 && shadowed.pixels[i].alpha != 0) ++darkened;
  EXPECT_GT(darkened, 0);
  // "Reverse Transition" clears "Drop Shadow On": no shadow is drawn.
  EXPECT_TRUE(transitiontest::SamePixels(wiped(false, true).pixels, wiped(true, true).pixels));
}

TEST_F(LightWipe, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Overlay {
    uint32_t param;
    Pix32 colour;
    float angle;
  };
  const Overlay percent{kPercentDoneID, kOverlayColorRed, 15}, size{kSizeID, kOverlayColorGreen, 15},
      intensity{kIntensityID, kOverlayColorBlue, -15};
  // Indexed by the "Animation" value, in the order of registration. "Size" has its ring only in
  // Manual and "Percent Done" only in Pct. Done, the modes that read them; "Intensity" has one in
  // all three.
  const std::vector<Overlay> byAnimation[3] = {{size, intensity}, {intensity}, {percent, intensity}};
  for (int animation = 0; animation < 3; ++animation) {
    SCOPED_TRACE(animation);
    hosted.SetPopup(kAnimationID, animation);
    const auto calls = colortest::RegisteredWidgets(hosted);
    const std::vector<Overlay>& want = byAnimation[animation];
    // The counts must agree before the loop indexes calls by the positions of want.
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(calls[i].param, int(want[i].param)) << i;
      EXPECT_TRUE(colortest::Same32(calls[i].colour, want[i].colour)) << i;
      EXPECT_EQ(calls[i].angle, want[i].angle) << i;
      EXPECT_EQ(calls[i].centre, int(kCenterID)) << i;
    }
  }
  // One checkbox hides every ring, here while the last mode of the loop is still selected.
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // Setting a value does not by itself update the controls. The filter enables and disables them
  // when it is told of the change, so each set below is followed by this call.
  auto change = [&](uint32_t id) { EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0); };
  for (int animation = 0; animation < 3; ++animation) {
    hosted.SetPopup(kAnimationID, animation);
    change(kAnimationID);
    // A control is open only in the mode that reads it: "Size" in Manual, "Percent Done" in Pct.
    // Done, "Hold In" in Auto.
    EXPECT_EQ(hosted.Enabled(kSizeID), animation == kManual);
    EXPECT_EQ(hosted.Enabled(kPercentDoneID), animation == kPctDone);
    EXPECT_EQ(hosted.Enabled(kHoldInID), animation == kAuto);
  }
  for (int shape = 0; shape < 3; ++shape) {
    hosted.SetPopup(kShapeID, shape);
    change(kShapeID);
    // A circle looks the same at any angle, so "Orientation" is closed for Radial alone.
    EXPECT_EQ(hosted.Enabled(kOrientationID), shape != kRadial);
  }
  hosted.SetCheckbox(kColorFromSourceID, true);
  change(kColorFromSourceID);
  // The light then takes its colour from the layer, so the picked colour has no use.
  EXPECT_FALSE(hosted.Enabled(kColorID));
  // The shadow goes on first, so that its "Strength" is seen to open. Only then can the step with
  // "Reverse Transition" show that it closes both the checkbox and the controls under it.
  hosted.SetCheckbox(kShadowOnID, true);
  change(kShadowOnID);
  EXPECT_TRUE(hosted.Enabled(0x8E0090));
  hosted.SetCheckbox(kReverseID, true);
  change(kReverseID);
  EXPECT_FALSE(hosted.Enabled(kShadowOnID));
  EXPECT_FALSE(hosted.Enabled(0x8E0090));
  hosted.Finish();
}

TEST_F(LightWipe, OneAndSixteenWorkersGiveTheSamePixels) {
  // Twelve combinations: three shapes, both directions and both qualities, so each is rendered
  // with the work shared out.
  for (int shape = 0; shape < 3; ++shape)
    for (const bool reverse : {false, true})
      for (const bool hq : {false, true}) {
        // The forced count is set back to 0 before the result is returned, so neither the next
        // render nor a later test inherits it.
        auto render = [&](unsigned workers) {
          MPSetProcessorsForTesting(workers);
          const Rendered r = RenderWith(
              [&](HostedFilter& h) {
                h.effect.Settings().mQuality = hq ? PF_Quality_HI : PF_Quality_LO;
                PctDone(h, 0.45);
                h.SetPopup(kShapeID, shape);
                h.SetCheckbox(kReverseID, reverse);
                h.SetSlider(kOrientationID, 25);
                h.SetCheckbox(kColorFromSourceID, true);
              },
              Layer(203, 157, [](int x, int y) {
                // The periods 17, 13 and 7 keep neighbouring rows and columns different, so a row
                // rendered from the wrong place would not pass for the right one.
                return PF_PixelFloat{1, float(x % 17) / 16, float(y % 13) / 12, float((x * y) % 7) / 6};
              }));
          MPSetProcessorsForTesting(0);
          return r;
        };
        const Rendered one = render(1), sixteen = render(16);
        // SamePixels comes after this check, so a picture of the wrong size is reported as such.
        ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
        EXPECT_TRUE(transitiontest::SamePixels(one.pixels, sixteen.pixels)) << shape << reverse << hq;
      }
}

}  // namespace
