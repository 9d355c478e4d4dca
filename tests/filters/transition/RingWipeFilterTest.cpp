// "KRV Radial Zived Uzad" and "KRV Rectangular Zived Uzad" through the test host: their
// tables, descriptions, host storage and answers, supervision and overlays, and their pixels
// against the ring worked out directly, worked values, the ends, damaged values, tiny layers,
// stops and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "HostedTransition.h"
#include "RingWipeReference.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/ParamDescription.h"
#include "filters/transition/scalewipes/RadialScaleWipeFilter.h"
#include "filters/transition/scalewipes/RectangularScaleWipeFilter.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace scalewipe;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;
using RingWipe = transitiontest::ShadowedTransitionTest;

// The worked values below depend on this size: the centre is (32, 24), and positions such as pixel
// 56 being 24 out follow from it.
constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kShadowOnID = 0x8E00AD, kShowOverlaysID = 0x84002E;
constexpr int32_t kRadial = RadialScaleWipeFilterNS::kFilterID;
constexpr int32_t kRectangular = RectangularScaleWipeFilterNS::kFilterID;
// One step of an integer channel, or 0 in a floating-point build. The checks add it to their
// tolerance, so rounding to a level is allowed only where levels exist.
const double kLevel = BuildTraits::kIsInteger ? 1.0 / kWhite : 0.0;

// The callback keeps its own copy of "pixel", since the host calls it after this function has
// returned. Its first argument is dropped because these pictures do not depend on it.
testhost::LayerSource Layer(int w, int h, std::function<PF_PixelFloat(int, int)> pixel) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [pixel](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

// A picture whose every pixel differs: red and green step with x and y.
testhost::LayerSource Picture(int w = kW, int h = kH) {
  // Red and green together name the source pixel, so an exact match shows which one was sampled.
  // Alpha runs from 0.5 to 1 and is never 0, so a result alpha of 0 can only come from the wipe.
  return Layer(w, h, [w, h](int x, int y) {
    return PF_PixelFloat{float(0.5 + 0.5 * ((x * 7 + y * 3) % 11) / 10.0), float(x) / float(w), float(y) / float(h),
                         float((x * y) % 5) / 4};
  });
}
// Opaque, red x / w and green y / h: a box average reads its centre less half a pixel.
testhost::LayerSource Ramp(int w = kW, int h = kH) {
  // On a linear ramp the average over a symmetrical box equals the value at its centre, whatever
  // the box's size. With alpha 1 throughout, a result's alpha is the ring's fade itself.
  return Layer(w, h, [w, h](int x, int y) { return PF_PixelFloat{1, float(x) / float(w), float(y) / float(h), 0.5f}; });
}

Rendered RenderWith(int32_t filter, const Setting& set, const testhost::LayerSource& layer = Picture(),
                    int64_t stopAt = 0) {
  return transitiontest::RenderHosted(uint32_t(filter), layer, set, {stopAt, 0, nullptr});
}

// Sets only the controls the chosen filter has: the rectangular table has no animation, percentage
// or fold row, and the radial one no shape, rotation, width or softness. Both share centre,
// radius, stretch, undistort and reverse, where the rectangular filter shows reverse as "Invert
// Shape".
void Apply(HostedFilter& h, const ringwipetest::Settings& s, int w, int h_, bool hq) {
  h.effect.Settings().mQuality = hq ? PF_Quality_HI : PF_Quality_LO;
  // The settings hold the centre as a share of the layer and the host takes pixels: 0.3 on a layer
  // 64 wide is 19.2.
  h.effect.Params().SetPoint(h.IndexOf(kCenterID), s.cx * w, s.cy * h_);
  h.SetSlider(kRadiusID, s.radius);
  h.SetSlider(kStretchID, s.stretch);
  h.SetSlider(kUndistortID, s.undistort);
  h.SetCheckbox(kReverseID, s.reverse);
  if (s.rectangular) {
    h.SetSlider(kShapeID, s.shape);
    h.SetSlider(kRotateShapeID, s.rotate);
    h.SetSlider(kDistortionWidthID, s.width);
    h.SetSlider(kEdgeSoftnessID, s.softness);
  } else {
    h.SetPopup(kAnimationID, s.animation);
    // The slider takes the progress as 0 to 1 and not as a percentage, so 0.5 is half done.
    h.SetSlider(kPercentDoneID, s.fraction);
    h.SetSlider(kFoldID, s.fold);
  }
}

// The layer's own size goes to Apply, so a centre of 0.5 stays in the middle for every layer
// passed in.
Rendered RenderSettings(const ringwipetest::Settings& s, bool hq, const testhost::LayerSource& layer = Picture()) {
  return RenderWith(s.rectangular ? kRectangular : kRadial,
                    [&](HostedFilter& h) { Apply(h, s, layer.mWidth, layer.mHeight, hq); }, layer);
}

// Compares bit by bit, with no tolerance. It suits pixels that are copied whole; averaged or faded
// ones are checked with EXPECT_NEAR instead.
bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }
double Unit(double channel) { return channel / kWhite; }

// The layer as the host hands it in this depth.
std::vector<Pix> Source(const testhost::LayerSource& layer = Picture()) {
  // Relies on the radial wipe copying the layer at 0 %, which gives it converted to the build's
  // pixel format exactly as the filters receive it. The exact comparisons in the tests below start
  // from this picture, so a change to what 0 % does would show up in all of them.
  ringwipetest::Settings s;
  s.fraction = 0;
  return RenderSettings(s, false, layer).pixels;
}

struct Row {
  uint32_t id;
  const char* name;
  int64_t flags, count;
};

// Row i of the list is checked against table entry i + 2, because the title sits at index 1. The
// entries are read without a bounds check, so callers first assert the table's size.
void ExpectRows(std::span<const AEParamInfo> table, const char* title, std::span<const Row> rows) {
  EXPECT_STREQ(table[1].mName, title);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 2);
    EXPECT_EQ(table[i + 2].mParamID, rows[i].id);
    EXPECT_STREQ(table[i + 2].mName, rows[i].name);
    EXPECT_EQ(table[i + 2].mFlags, rows[i].flags);
    EXPECT_EQ(table[i + 2].mNumber, rows[i].count);
  }
}

// Both tables carry these eight rows straight after their own, so they are kept once and appended
// by each test.
const Row kShadowRows[] = {{0x8e00ad, "Drop Shadow On", 0x20, 2}, {0x8e00ae, "Drop Shadow", 0x20, 2},
                           {0x8e008f, "Color", 0x20, 2},          {0x8e0090, "Strength", 0x20, 1},
                           {0x8e0091, "Direction", 0x20, 1},      {0x8e0092, "Distance", 0x20, 1},
                           {0x8e0093, "Softness", 0x20, 1},       {0x8e00af, "", 0x20, 2}};
// Both filters answer with this same list, although the rectangular table has no row for several
// of its IDs, such as 0x710038 and 0x71008c. The closing -1 is compared too, so an added entry is
// noticed.
const int kEZ[] = {0x710038, 0x710039, 0x71003a, 0x710001, 0x710003, 0x710005, 0x71008c, 0x7a0008,
                   0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad,
                   0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

// "params" is the table's size. Valid controls end at params - 1, so MapControlID is asked for the
// first index past the end and must answer 0.
void ExpectCommonAnswers(FilterShell& f, int params) {
  EXPECT_EQ(f.GetNumberOfParams(), params);
  EXPECT_EQ(f.GetCheckOutControls()[0], -1);
  for (size_t i = 0; i < std::size(kEZ); ++i) EXPECT_EQ(f.GetEZModeControls()[i], kEZ[i]) << i;
  EXPECT_EQ(f.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(f.GetFieldRenderPopupContent(), 2);
  EXPECT_EQ(f.GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(f.GetThumbnailId(), 9000);
  EXPECT_STREQ(f.GetPresetMatchName(), f.GetFilterName());
  EXPECT_EQ(f.MapControlID(short(params)), 0);
}

TEST_F(RingWipe, RadialTableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = RadialScaleWipeFilterNS::sParamArray();
  ASSERT_EQ(table.size(), 26u);
  std::vector<Row> rows = {{0x84002e, "Show Overlay Controls", 0x2, 0}, {0x710038, "Animation", 0x20, 3},
                           {0x7100b0, "Animation Tuning", 0x20, 2},     {0x7100af, "View Ease Curve", 0x20, 2},
                           {0x7100ab, "Hold In", 0x2, 1},               {0x7100ac, "Hold Out", 0x2, 1},
                           {0x7100ad, "Ease In", 0x2, 1},               {0x7100ae, "Ease Out", 0x2, 1},
                           {0x7100b1, "", 0x20, 2},                     {0x710039, "Percent Done", 0x800, 2},
                           {0x71003a, "Reverse Transition", 0x20, 2},   {0x710001, "Center", 0x20, 2},
                           {0x710003, "Radius", 0x20, 1},               {0x710005, "Stretch", 0x20, 1},
                           {0x71008c, "Fold", 0x20, 1},                 {0x7a0008, "Undistort", 0x20, 1}};
  // Sixteen own rows and eight shadow rows fill entries 2 to 25, which with the first two makes
  // the 26 asserted above.
  rows.insert(rows.end(), std::begin(kShadowRows), std::end(kShadowRows));
  ExpectRows(table, "KRV Radial Zived Uzad", rows);
  EXPECT_STREQ(table[3].mText, "Manual|Auto|Pct. Done");

  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kRadial, {"KRV Radial Zived Uzad", 168, 4, 0x1000, true, true, true});
  ASSERT_NE(filter, nullptr);
  ExpectCommonAnswers(*filter, 26);
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|Center");
  for (short c = 1; c < 26; ++c) {
    EXPECT_EQ(filter->MapControlID(c), int(table[size_t(c)].mParamID)) << c;
    // The host stores the percentage (control 11) as 2, reverse (12) as 3 and the centre (13) as
    // 1, and every later or earlier control but the first under its own ID. After Effects finds
    // saved values by these stored IDs, so changing one would lose that setting in existing
    // projects.
    const int stored = c == 1 ? 0x840013 : c == 11 ? 2 : c == 12 ? 3 : c == 13 ? 1 : int(table[size_t(c)].mParamID);
    EXPECT_EQ(filter->MapControlIDForHostStorage(c), stored) << c;
  }
}

TEST_F(RingWipe, RectangularTableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = RectangularScaleWipeFilterNS::sParamArray();
  ASSERT_EQ(table.size(), 57u);
  std::vector<Row> rows = {{0x84002e, "Show Overlay Controls", 0x2, 0}, {0x71003a, "Invert Shape", 0x20, 2},
                           {0x710001, "Center", 0x20, 2},               {0x710003, "Radius", 0x20, 1},
                           {0x710005, "Stretch", 0x20, 1},              {0x7100e3, "Shape", 0x20, 1},
                           {0x7100e9, "Rotate Shape", 0x20, 1},         {0x7100e6, "Distortion Width", 0x20, 1},
                           {0x7100e7, "Edge Softness", 0x20, 1},        {0x7a0008, "Undistort", 0x20, 1}};
  // Ten own rows and the eight shadow rows fill entries 2 to 19, so the motion tracker's rows
  // start at 20 and run to the last entry, 56.
  rows.insert(rows.end(), std::begin(kShadowRows), std::end(kShadowRows));
  ExpectRows(table, "KRV Rectangular Zived Uzad", rows);
  EXPECT_EQ(table[20].mParamID, 0x400828u);
  EXPECT_STREQ(table[20].mName, "Motion Tracker");
  EXPECT_EQ(table[56].mParamID, 0x400829u);

  // The filter manager is initialised before an instance is asked for by ID.
  sAEFilterMgr()->Init();
  const std::unique_ptr<FilterShell> filter(InstantiateFilter(kRectangular, false));
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetFilterName(), "KRV Rectangular Zived Uzad");
  EXPECT_STREQ(filter->GetFilterCategory(), "KRV Distort");
  EXPECT_STREQ(filter->GetTransitionCategory(), "KRV Two-Input Effect");
  EXPECT_EQ(filter->GetFilterNameStringID(), 338);
  EXPECT_EQ(filter->GetMyOutFlags(), 4);
  EXPECT_EQ(filter->GetOutFlags2(), 0x1000);
  EXPECT_TRUE(filter->NeedsTransparentDestImage());
  EXPECT_TRUE(filter->HasAVXDropShadow());
  EXPECT_TRUE(filter->HasMotionTracker());
  ExpectCommonAnswers(*filter, 57);
  for (short c = 1; c < 57; ++c) {
    EXPECT_EQ(filter->MapControlID(c), int(table[size_t(c)].mParamID)) << c;
    // Only control 1 is stored under another ID here. The centre keeps its own ID, unlike in the
    // radial filter, where it is stored as 1, so the two mappings cannot be merged.
    EXPECT_EQ(filter->MapControlIDForHostStorage(c), c == 1 ? 0x840013 : int(table[size_t(c)].mParamID)) << c;
  }
}

TEST_F(RingWipe, Descriptions) {
  {
    // The inner block ends the radial host before the rectangular one is created, so the two never
    // exist side by side.
    HostedFilter hosted{uint32_t(kRadial)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    transitiontest::ExpectSlider(hosted, kRadiusID, 0, 10000, 0, 300, 35);
    transitiontest::ExpectSlider(hosted, kStretchID, 1, 10000, 1, 500, 100);
    transitiontest::ExpectSlider(hosted, kFoldID, 1, 10000, 1, 100, 100);
    transitiontest::ExpectSlider(hosted, kUndistortID, -1000, 60, -100, 60, 0);
    // The declared default counts from 1, so 3 is "Pct. Done", which SetPopup would call 2.
    EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 3);
    EXPECT_EQ(hosted.Declared(kShowOverlaysID).u.bd.dephault, 1);
    EXPECT_EQ(hosted.Declared(kReverseID).u.bd.dephault, 0);
    EXPECT_EQ(hosted.StoredID(kPercentDoneID), 2u);
    EXPECT_EQ(hosted.StoredID(kReverseID), 3u);
    EXPECT_EQ(hosted.StoredID(kCenterID), 1u);
    EXPECT_EQ(hosted.StoredID(kFoldID), kFoldID);
    hosted.Finish();
  }
  HostedFilter hosted{uint32_t(kRectangular)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  transitiontest::ExpectSlider(hosted, kRadiusID, 0, 10000, 0, 100, 25);
  transitiontest::ExpectSlider(hosted, kShapeID, -1000, 1000, -300, 300, 0);
  transitiontest::ExpectSlider(hosted, kDistortionWidthID, 0, 100, 0, 100, 30);
  transitiontest::ExpectSlider(hosted, kEdgeSoftnessID, 0, 100, 0, 100, 3);
  transitiontest::ExpectSlider(hosted, kUndistortID, -1000, 60, -100, 60, 0);
  EXPECT_EQ(hosted.StoredID(kCenterID), kCenterID);
  // Animation and fold are not among the rectangular filter's checked rows, yet its description
  // holds them, so they are read from the filter's own map and not from the host's parameters. The
  // cast is to a reference and throws if the instance is of another type.
  filtertest::InCall(hosted, [&](FilterShell& f) {
    const ParamDescription& map = dynamic_cast<RectangularScaleWipeFilterNS::RectangularScaleWipeFilter&>(f)
                                      .GetParamDescription();
    using namespace familydescriptors;
    EXPECT_EQ(*map.Find(kAnimationID), MakeDescriptor(PopupRow(kAnimationID, 0), false));
    EXPECT_EQ(*map.Find(kRingDivisorID), MakeDescriptor(SliderRow(kRingDivisorID, {1, 200}, {1, 200}, 100), false));
    EXPECT_EQ(*map.Find(kRadiusFactorID),
              MakeDescriptor(SliderRow(kRadiusFactorID, {100, 200}, {100, 200}, 130), false));
    EXPECT_EQ(*map.Find(kFoldID), MakeDescriptor(SliderRow(kFoldID, {1, 10000}, {1, 100}, 100), false));
  });
  hosted.Finish();
}

// Every pixel against the ring worked out directly, at low quality: the layer's own pixel,
// nothing, or the source pixel under the truncated sample position.
TEST_F(RingWipe, LowQualityPixelsFollowTheRingWorkedOutDirectly) {
  using ringwipetest::Settings;
  auto radial = [](double fraction, bool reverse, double fold, double stretch, double undistort) {
    Settings s;
    s.fraction = fraction;
    s.reverse = reverse;
    s.fold = fold;
    s.stretch = stretch;
    s.undistort = undistort;
    return s;
  };
  std::vector<Settings> cases = {radial(0.5, false, 100, 100, 0),  radial(0.3, true, 100, 100, 0),
                                 radial(0.4, false, 300, 200, 0),  radial(0.6, true, 50, 40, 0),
                                 radial(0.5, false, 100, 100, 60), radial(0.5, false, 100, 100, -100),
                                 radial(0.005, false, 100, 100, 0)};
  // The one radial case in manual mode, where the radius comes from its own slider. It also moves
  // the centre off the middle, to x = 19.2.
  Settings manual = radial(0.2, false, 150, 100, 0);
  manual.animation = 0;
  manual.radius = 20;
  manual.cx = 0.3;
  cases.push_back(manual);
  // Four shapes, each plain and inverted, give eight cases. The rotation is used only with shape
  // 0, while inverting also swaps the width and softness, so a wide sharp ring and a narrow soft
  // one are both covered.
  for (double shape : {0.0, 100.0, -200.0, 250.0}) {
    for (bool invert : {false, true}) {
      Settings s;
      s.rectangular = true;
      s.radius = 20;
      s.shape = shape;
      s.rotate = shape == 0 ? 30 : 0;
      s.reverse = invert;
      s.width = invert ? 20 : 60;
      s.softness = invert ? 40 : 3;
      cases.push_back(s);
    }
  }
  const std::vector<Pix> source = Source();
  for (const Settings& s : cases) {
    SCOPED_TRACE(testing::Message() << "rect " << s.rectangular << " at " << s.fraction << " reverse " << s.reverse
                                    << " fold " << s.fold << " stretch " << s.stretch << " undistort "
                                    << s.undistort << " shape " << s.shape);
    const Rendered r = RenderSettings(s, false);
    ASSERT_EQ(r.err, 0);
    // The reference is worked out once for the settings and then asked about each pixel, in double
    // precision and apart from the filter's own code.
    const ringwipetest::Ring g = ringwipetest::MakeRing(s, kW, kH);
    int compared = 0, sampled = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const ringwipetest::Where w = ringwipetest::Locate(s, g, x, y);
        // Single precision may put a pixel within a hair of a boundary either way.
        const double hair = 1e-4 * (std::fabs(w.outer) + 1);
        if (std::fabs(w.t - w.inner) < hair || std::fabs(w.t - w.outer) < hair) continue;
        const Pix& got = r.pixels[size_t(y * kW + x)];
        if (w.kind == ringwipetest::kOwn) {
          ASSERT_TRUE(Same(got, source[size_t(y * kW + x)])) << x << "," << y;
        } else if (w.kind == ringwipetest::kNothing) {
          ASSERT_EQ(got.alpha, 0) << x << "," << y;
        } else {
          // Low quality truncates the position, so at 12.9999 and 13.0001 it would pick pixels 12
          // and 13. Positions that close to a whole number are left out because rounding decides
          // them.
          if (std::fabs(w.X - std::round(w.X)) < 1e-3 || std::fabs(w.Y - std::round(w.Y)) < 1e-3) continue;
          // The lower bound is tested before the conversion to int, which rounds towards zero:
          // -0.4 would otherwise become pixel 0 although it lies outside the layer.
          const bool inside = w.X >= 0 && w.X < kW && w.Y >= 0 && w.Y < kH;
          if (inside) {
            ASSERT_TRUE(Same(got, source[size_t(int(w.Y) * kW + int(w.X))])) << x << "," << y;
          } else {
            ASSERT_EQ(got.alpha, 0) << x << "," << y;
          }
          ++sampled;
        }
        ++compared;
      }
    // At least nine tenths of the 3072 pixels must really have been compared, so the skips above
    // cannot quietly empty the test.
    EXPECT_GT(compared, kW * kH * 9 / 10);
    // At 0.5 % the ring is too small to promise 20 sampled pixels, so this minimum applies only to
    // the larger cases.
    if (s.fraction > 0.1) {
      EXPECT_GT(sampled, 20);
    }
  }
}

// At best quality on the ramp: a ring pixel's box average reads its sample position, its
// alpha the fade, both against the ring worked out directly.
TEST_F(RingWipe, BestQualitySamplesAndFades) {
  using ringwipetest::Settings;
  // The first case keeps the defaults; the others add reverse, stretch with undistort, and a
  // rotated rectangular shape.
  std::vector<Settings> cases(4);
  cases[1].reverse = true;
  cases[1].fraction = 0.3;
  cases[2].stretch = 200;
  cases[2].undistort = 60;
  cases[3].rectangular = true;
  cases[3].radius = 20;
  cases[3].shape = 50;
  cases[3].rotate = 20;
  for (const Settings& s : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&s - cases.data()));
    const Rendered r = RenderSettings(s, true, Ramp());
    ASSERT_EQ(r.err, 0);
    const ringwipetest::Ring g = ringwipetest::MakeRing(s, kW, kH);
    int checked = 0;
    double worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const ringwipetest::Where w = ringwipetest::Locate(s, g, x, y);
        if (w.kind != ringwipetest::kSample) continue;
        const double hair = 1e-3 * (std::fabs(w.outer) + 1);
        if (std::fabs(w.t - w.inner) < hair || std::fabs(w.t - w.outer) < hair) continue;
        // Half-sizes count up to 8 at most, so the box tested against the layer's edges is never
        // wider or higher than 16 pixels.
        const double across = std::min(w.across, 8.0), down = std::min(w.down, 8.0);
        // Boxes wholly inside the layer only: outside counts as transparent.
        if (w.X + 0.5 - across < 0 || w.X + 0.5 + across > kW || w.Y + 0.5 - down < 0 || w.Y + 0.5 + down > kH)
          continue;
        const Pix& got = r.pixels[size_t(y * kW + x)];
        // The largest deviation is collected over the whole picture and checked once at the end,
        // which gives one figure per case and not a message per pixel.
        worst = std::max(worst, std::fabs(Unit(got.alpha) - w.fade));
        // Nearly clear pixels are judged by alpha alone, since their colour carries too little
        // precision. For the others, 0.15 of a pixel's step on the ramp is taken off before the
        // deviation counts.
        if (w.fade > 0.05) {
          worst = std::max(worst, std::fabs(Unit(got.red) - w.X / kW) - 0.15 / kW);
          worst = std::max(worst, std::fabs(Unit(got.green) - w.Y / kH) - 0.15 / kH);
        }
        ++checked;
      }
    EXPECT_GT(checked, 20);
    EXPECT_LE(worst, 2e-3 + 1.5 * kLevel);
  }
}

TEST_F(RingWipe, WorkedRadialValues) {
  // 64 x 48, centre (32, 24), 50 %: R = 20, R² = 400, outer² = 682.84.
  const std::vector<Pix> source = Source();
  ringwipetest::Settings s;
  const Rendered low = RenderSettings(s, false);
  auto at = [](const Rendered& r, int x, int y) { return r.pixels[size_t(y * kW + x)]; };
  auto src = [&](int x, int y) { return source[size_t(y * kW + x)]; };
  // Pixel 50 is 18 out from the centre, inside the radius of 20, so it lies in the hole.
  EXPECT_EQ(at(low, 50, 24).alpha, 0);
  // The sample position for pixel 56 is x = 52.5754, which low quality truncates to 52. The
  // best-quality check below reads the same position as a ramp value.
  EXPECT_TRUE(Same(at(low, 56, 24), src(52, 24)));
  EXPECT_TRUE(Same(at(low, 53, 24), src(37, 24)));
  // Pixel 60 is 28 out, past the ring's outer radius of 26.13, so it keeps its own value.
  EXPECT_TRUE(Same(at(low, 60, 24), src(60, 24)));
  // The ring's outer radius is R sqrt(1.707107) = 26.13: pixel 58 (26 out) is in it, 59 not.
  EXPECT_FALSE(Same(at(low, 58, 24), src(58, 24)));
  EXPECT_TRUE(Same(at(low, 59, 24), src(59, 24)));
  const Rendered high = RenderSettings(s, true, Ramp());
  // Pixel 53 is 21 out, just past the hole, where the inner fade is still under way; pixel 56,
  // three further out, is already fully opaque.
  EXPECT_NEAR(Unit(at(high, 53, 24).alpha), 0.65863, 1e-4 + kLevel);
  // (56, 24) samples (53.0754, 24.5) with half-sizes 0.63698 and 0.5: red 52.5754 / 64.
  EXPECT_NEAR(Unit(at(high, 56, 24).red), 52.5754 / kW, 0.05 / kW + kLevel);
  EXPECT_NEAR(Unit(at(high, 56, 24).alpha), 1.0, kLevel);
  // "Stretch" 200 at 50 %: the hole reaches 2 × 10 = 20 across... twice as wide as high.
  s.stretch = 200;
  const Rendered wide = RenderSettings(s, false);
  const ringwipetest::Ring g = ringwipetest::MakeRing(s, kW, kH);
  // The radius is taken from the reference and not written as a number, so the three checks below
  // follow the ring's own size.
  const double half = std::sqrt(g.R2);
  // Across: |m| / 2 < R gives a hole of 2R wide; down: R high.
  EXPECT_EQ(at(wide, 32 + int(2 * half) - 2, 24).alpha, 0);
  // One pixel past the radius below the centre shows picture again, and one pixel short of it is
  // still clear. Together they hold the hole's height to the unstretched radius.
  EXPECT_NE(at(wide, 32, 24 + int(half) + 1).alpha, 0);
  EXPECT_EQ(at(wide, 32, 24 + int(half) - 1).alpha, 0);
}

TEST_F(RingWipe, RectangularDefaultsOnAWideLayer) {
  // 200 × 100 at the defaults: R = 65, f = 0.935503, B = 0.703; along the row through the
  // centre t = 2 m², so √t = √2 |m|: the hole ends at √t = 64.369, the ring at 107.853.
  const testhost::LayerSource layer = Ramp(200, 100);
  const Rendered r = RenderWith(kRectangular, [](HostedFilter& h) { h.effect.Settings().mQuality = PF_Quality_HI; },
                                layer);
  ASSERT_EQ(r.err, 0);
  // Source renders with the radial filter at 0 %, which copies the layer, so it serves as
  // reference for the rectangular one too.
  const std::vector<Pix> source = Source(layer);
  // Follows the centre row outwards from x = 100. The hole ends 64.369 / 1.41421 = 45.5 out and
  // the ring 76.3 out, so 145 is clear, 146 to 176 lie in the ring, and from 177 on the layer is
  // unchanged.
  for (int x = 100; x < 200; ++x) {
    const double root = std::sqrt(2.0) * (x - 100);
    const Pix& got = r.pixels[size_t(50 * 200 + x)];
    SCOPED_TRACE(x);
    if (root < 64.369 - 1e-2) {
      EXPECT_EQ(got.alpha, 0);
    } else if (root > 107.853 + 1e-2) {
      EXPECT_TRUE(Same(got, source[size_t(50 * 200 + x)]));
    } else if (root > 65.01 && root < 107.84) {
      EXPECT_NEAR(Unit(got.alpha), 1.0, kLevel);
    } else if (root > 64.38 && root < 64.99) {
      // The hole's edge fades between 64.369 and 65.
      const double fade = 1 - (65.0 * 65.0 - root * root) / (65.0 * 65.0 - 64.369 * 64.369);
      EXPECT_NEAR(Unit(got.alpha), fade, 2e-2 + kLevel);
    }
  }
}

TEST_F(RingWipe, KeptAsDesigned) {
  const std::vector<Pix> source = Source();
  auto same = [&](const Rendered& r) {
    for (size_t i = 0; i < source.size(); ++i)
      if (!Same(r.pixels[i], source[i])) return false;
    return true;
  };
  // Tells a cleared picture from a copied one without doubt, because the source's alpha is at
  // least 0.5 everywhere.
  auto clear = [](const Rendered& r) {
    for (const Pix& p : r.pixels)
      if (p.alpha != 0) return false;
    return true;
  };
  ringwipetest::Settings s;
  // Exactly 0 % copies the layer and exactly 100 % leaves nothing: Pct. Done at 0 and 1, Auto
  // at the layer's first time.
  s.fraction = 0;
  EXPECT_TRUE(same(RenderSettings(s, true)));
  s.fraction = 1;
  EXPECT_TRUE(clear(RenderSettings(s, true)));
  s.animation = kAuto;
  // The percentage is still 1 here, which on its own would leave nothing. That the layer comes out
  // shows the automatic mode ignores the slider.
  EXPECT_TRUE(same(RenderSettings(s, true)));
  // Manual "Radius" 0: the layer unchanged, whatever the progress.
  s = {};
  s.animation = kManual;
  s.radius = 0;
  // A radius of 0 has to win over the progress: even at 1, which clears the picture in "Pct.
  // Done", the layer stays.
  for (double fraction : {0.0, 0.5, 1.0}) {
    s.fraction = fraction;
    EXPECT_TRUE(same(RenderSettings(s, true))) << fraction;
  }
  // "Stretch" within 99.9 % to 100.1 % changes nothing.
  s = {};
  const Rendered plain = RenderSettings(s, true);
  for (double stretch : {99.95, 100.05}) {
    s.stretch = stretch;
    // Both values must give exactly the picture of 100 and not merely a close one: 0.9995 and
    // 1.0005 lie within the band that counts as unstretched.
    EXPECT_TRUE(transitiontest::SamePixels(RenderSettings(s, true).pixels, plain.pixels)) << stretch;
  }
  // Reverse with "Fold" below 100: no outer fade, every opaque sample stays opaque.
  s = {};
  s.reverse = true;
  s.fold = 60;
  const Rendered reverse = RenderSettings(s, true, Ramp());
  const ringwipetest::Ring g = ringwipetest::MakeRing(s, kW, kH);
  // Confirms that the settings do make the case meant here: the fade would begin beyond the ring's
  // outer limit, so no pixel of the ring reaches it.
  EXPECT_GT(g.fadeBoundary, g.outer);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const ringwipetest::Where w = ringwipetest::Locate(s, g, x, y);
      // Pixels within 0.5 of either limit, measured in squared distance, are left out because
      // rounding may put them on the other side.
      if (w.kind == ringwipetest::kSample && std::fabs(w.t - w.outer) > 0.5 && std::fabs(w.t - w.inner) > 0.5) {
        EXPECT_NEAR(Unit(reverse.pixels[size_t(y * kW + x)].alpha), 1.0, kLevel) << x << "," << y;
      }
    }
  // Rectangular "Shape" 100 is a circle: "Rotate Shape" changes nothing.
  ringwipetest::Settings circle;
  circle.rectangular = true;
  circle.shape = 100;
  const Rendered straight = RenderSettings(circle, false);
  circle.rotate = 37;
  const Rendered turned = RenderSettings(circle, false);
  int differ = 0;
  // Counts differing pixels and does not ask for equality, since turning the coordinates changes
  // their last digits and can move a pixel across a limit.
  for (size_t i = 0; i < straight.pixels.size(); ++i) differ += !Same(straight.pixels[i], turned.pixels[i]);
  EXPECT_LE(differ, 4);  // pixels within a rounding of a boundary
}

TEST_F(RingWipe, TinyLayersRender) {
  for (const int32_t filter : {kRadial, kRectangular})
    for (const auto& size : {std::pair{1, 1}, std::pair{1, 37}})
      for (const bool hq : {false, true}) {
        const Rendered r = RenderWith(
            filter,
            [&](HostedFilter& h) {
              h.effect.Settings().mQuality = hq ? PF_Quality_HI : PF_Quality_LO;
              // A pixel aspect of 0.9 is set as well, so the aspect correction runs on layers only
              // one pixel wide, where ring and centre leave next to no room.
              h.effect.Settings().mPixelAspect = {9, 10};
            },
            Picture(size.first, size.second));
        EXPECT_EQ(r.err, 0);
        EXPECT_EQ(r.pixels.size(), size_t(size.first * size.second));
      }
}

TEST_F(RingWipe, StopsEndTheRenderWith517) {
  for (const int32_t filter : {kRadial, kRectangular}) {
    // The shadow is switched on and the stop set at the first call, so the error has to come back
    // through the shadow's path as well.
    const Rendered r = RenderWith(filter, [](HostedFilter& h) { h.SetCheckbox(kShadowOnID, true); }, Picture(), 1);
    EXPECT_EQ(r.err, PF_Interrupt_CANCEL) << filter;
  }
}

TEST_F(RingWipe, OverlaysAndSupervision) {
  HostedFilter hosted{uint32_t(kRadial)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Overlay {
    uint32_t param;
    Pix32 colour;
    float angle;
  };
  const Overlay percent{kPercentDoneID, kOverlayColorRed, 15}, radius{kRadiusID, kOverlayColorGreen, 15},
      stretch{kStretchID, kOverlayColorBlue, -15};
  // Indexed by the popup's item, counted from 0: manual, automatic, percentage. The stretch handle
  // is there in all three, while radius and percentage appear only in the mode that uses them.
  const std::vector<Overlay> byAnimation[3] = {{radius, stretch}, {stretch}, {percent, stretch}};
  for (int animation = 0; animation < 3; ++animation) {
    SCOPED_TRACE(animation);
    hosted.SetPopup(kAnimationID, animation);
    const auto calls = colortest::RegisteredWidgets(hosted);
    // A fatal check, because the loop below indexes the expected list by the number of handles
    // found.
    ASSERT_EQ(calls.size(), byAnimation[animation].size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].param, int(byAnimation[animation][i].param)) << i;
      EXPECT_TRUE(colortest::Same32(calls[i].colour, byAnimation[animation][i].colour)) << i;
      EXPECT_EQ(calls[i].angle, byAnimation[animation][i].angle) << i;
      EXPECT_EQ(calls[i].centre, int(kCenterID)) << i;
    }
  }
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());
  // Takes the host as an argument so that it serves both filters. The new value must be set before
  // the call, as the filter reads it while handling the change.
  auto change = [&](HostedFilter& h, uint32_t id) { EXPECT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(id)), 0); };
  for (int animation = 0; animation < 3; ++animation) {
    hosted.SetPopup(kAnimationID, animation);
    change(hosted, kAnimationID);
    EXPECT_EQ(hosted.Enabled(kRadiusID), animation == kManual);
    EXPECT_EQ(hosted.Enabled(kPercentDoneID), animation == kPctDone);
    EXPECT_EQ(hosted.Enabled(kHoldInID), animation == kAuto);
  }
  // Switches on first and then off, so the second pass proves that the control is disabled again
  // and does not just start that way.
  for (const bool on : {true, false}) {
    hosted.SetCheckbox(kShadowOnID, on);
    change(hosted, kShadowOnID);
    EXPECT_EQ(hosted.Enabled(0x8E0090), on);
  }
  hosted.Finish();

  HostedFilter rect{uint32_t(kRectangular)};
  ASSERT_EQ(rect.dispatcher.Setup(), 0);
  const auto calls = colortest::RegisteredWidgets(rect);
  ASSERT_EQ(calls.size(), 4u);
  // The handles are compared by position, so the order in which the filter registers them is part
  // of the check. Parameters and colours run in parallel.
  const uint32_t params[4] = {kRotateShapeID, kRadiusID, kDistortionWidthID, kShapeID};
  const Pix32 colours[4] = {kOverlayColorRed, kOverlayColorGreen, kOverlayColorBlue, kOverlayColorYellow};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].param, int(params[i])) << i;
    EXPECT_TRUE(colortest::Same32(calls[i].colour, colours[i])) << i;
    EXPECT_EQ(calls[i].centre, int(kCenterID)) << i;
  }
  for (const bool on : {true, false}) {
    rect.SetCheckbox(kShadowOnID, on);
    change(rect, kShadowOnID);
    EXPECT_EQ(rect.Enabled(0x8E0090), on);
  }
  rect.Finish();
}

TEST_F(RingWipe, TheShadowFollowsTheHole) {
  auto wiped = [](bool shadow) {
    return RenderWith(kRadial, [=](HostedFilter& h) {
      h.SetSlider(kPercentDoneID, 0.5);
      h.SetCheckbox(kShadowOnID, shadow);
    });
  };
  const Rendered plain = wiped(false), shadowed = wiped(true);
  ASSERT_EQ(shadowed.err, 0);
  // Counts pixels that are clear without the shadow and not clear with it. These can only lie
  // where the wipe removed the picture, so the shadow is cast into the hole and not just behind
  // the layer.
  int darkened = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i)
    darkened += plain.pixels[i].alpha == 0 && shadowed.pixels[i].alpha != 0;
  EXPECT_GT(darkened, 0);
}

TEST_F(RingWipe, OneAndSixteenWorkersGiveTheSamePixels) {
  for (const bool rectangular : {false, true})
    for (const bool reverse : {false, true})
      for (const bool hq : {false, true}) {
        // All settings are filled in for both filters; Apply passes on only those the chosen one
        // has, so the rotation and shape do not touch the radial cases.
        ringwipetest::Settings s;
        s.rectangular = rectangular;
        s.reverse = reverse;
        s.fraction = 0.45;
        s.rotate = 25;
        s.shape = 40;
        s.radius = 20;
        auto render = [&](unsigned workers) {
          MPSetProcessorsForTesting(workers);
          // Neither 203 nor 157 divides evenly by 16, so the workers cannot all get equal shares,
          // and any fault at the joins between them would show.
          const Rendered r = RenderSettings(s, hq, Picture(203, 157));
          // Ends the forced count before the next render or test.
          MPSetProcessorsForTesting(0);
          return r;
        };
        EXPECT_TRUE(transitiontest::SamePixels(render(1).pixels, render(16).pixels)) << rectangular << reverse << hq;
      }
}

}  // namespace
