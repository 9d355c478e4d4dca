// "KRV Zidizov" through the test host: its 101 rows and their descriptions in both slider-range
// sets, the frame's answers, the supervision, the birth records a render reads at past times
// (keyed rates and heights, a time between frames, time 0), the copies of a frame without a
// frame length, the mix, the flat surface of a short lifetime, damaged key frames and sizes,
// and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/drizzle/DrizzleFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "testhost/Scene.h"

using namespace DrizzleFilterNS;

namespace {

using distorttest::OwnRow;
using distorttest::Range;
using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class DrizzleFilterTest : public filtertest::FilterHostTest {};

constexpr uint8_t kSlider = kParamTypeSlider, kAngle = kParamTypeAngle, kCheck = kParamTypeCheckbox;
// The numbers 23 and 24 are the row types that open and close a group: rows 12 and 17, 18 and 27,
// and 29 and 33 of the table below pair up this way.
constexpr uint8_t kStart = 23, kEnd = 24, kPopup = kParamTypePopup, kPoint = 2;
const std::optional<Range> none;

// Rows 2 to 33 as published (the colour's description is the light group's).
const OwnRow kOwn[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheck, none, none, none, 0, 1, 0, 0x2},
    {3, 1, 1, "Birth Rate", kSlider, Range{0, 1024}, Range{0, 5}, Range{0, 10}, 1, 0, 2},
    {4, 2, 2, "Longevity (secs)", kSlider, Range{0, 3000}, Range{0, 6}, Range{0, 10}, 2, 0, 2},
    {5, 3, 3, "Ripple Wavelength", kAngle, Range{-35999, 35999}, Range{-360, 360}, Range{-360, 360}, 540, 0, 2},
    {6, 4, 4, "Displacement", kSlider, Range{-1024, 1024}, Range{-10, 10}, Range{-100, 100}, 5, 0, 2},
    {7, 5, 5, "Ripple Height", kSlider, Range{-2, 2}, Range{-1, 1}, Range{-2, 2}, 0.5f, 0, 2},
    {8, 6, 6, "Ripple Radius Growth", kSlider, Range{0, 1024}, Range{0, 2}, Range{0, 10}, 0.5f, 0, 2},
    {9, 0x830007, 0x830007, "Random Seed", kSlider, Range{0, 32000}, Range{0, 32000}, Range{0, 32000}, 0, 0, 1},
    {10, 0x84002F, 0x84002F, "Use Host Lights", 63, none, none, none, 0, 0, 2},
    {11, 0x840001, 0x840001, "Light/Shadow On", kCheck, none, none, none, 0, 1, 2},
    {12, 0x840002, 0x840002, "Light Geometry", kStart, none, none, none, 0, 0, 2},
    {13, 0x840003, 0x840003, "Light Type", kPopup, none, none, none, 0, 0, 2},
    {14, 0x840004, 0x840004, "Elevation", kSlider, Range{0, 500}, Range{0, 100}, Range{0, 100}, 60, 0, 2},
    {15, 0x840005, 0x840005, "Direction", kAngle, Range{-35999, 35999}, Range{-360, 360}, Range{-360, 360}, -45, 0, 2},
    {16, 0x840006, 0x840006, "Position", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.25f, 0, 2, 0x20, 0.25f},
    {17, 0x840008, 0x840008, "", kEnd, none, none, none, 0, 0, 2},
    {18, 0x840009, 0x840009, "Light Properties", kStart, none, none, none, 0, 0, 2},
    {19, 0x84000A, 0x84000A, "Light Intensity", kSlider, Range{0, 1000}, Range{0, 200}, Range{0, 200}, 100, 0, 2},
    {21, 0x84000C, 0x84000C, "Ambient", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 25, 0, 2},
    {22, 0x84000D, 0x84000D, "Diffuse", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 90, 0, 2},
    {23, 0x84000E, 0x84000E, "Specular", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 50, 0, 2},
    {25, 0x840010, 0x840010, "Metallic", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 50, 0, 2},
    {26, 0x840011, 0x840011, "Noise", kSlider, Range{0, 1000}, Range{0, 100}, Range{0, 100}, 5, 0, 1},
    {27, 0x840012, 0x840012, "", kEnd, none, none, none, 0, 0, 2},
    {28, 0x74, 0x74, "Mix with Original", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 0, 0, 1},
    {29, 0x840014, 0x840014, "Apply PixelChooser", kStart, none, none, none, 0, 0, 2},
    {30, 0x840017, 0x840017, "Modify Height", kCheck, none, none, none, 0, 1, 2},
    {31, 0x840018, 0x840018, "Modify Lighting", kCheck, none, none, none, 0, 1, 2},
    {32, 0x840019, 0x840019, "Modify Displacement", kCheck, none, none, none, 0, 0, 2},
    {33, 0x840015, 0x840015, "", kEnd, none, none, none, 0, 0, 2},
};

TEST_F(DrizzleFilterTest, TableAndDescriptions) {
  // The callback runs for each describing host. `limited` tells which slider-range set that host
  // gets, and so which column of kOwn its description has to match.
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter& hosted, FilterShell& filter,
                                                   const ParamDescription& map, bool limited) {
    const std::span<const AEParamInfo> table = sParamArray();
    // An ASSERT, because the checks below index the table up to row 100: a shorter table has to
    // end the callback here instead of being read past its end.
    ASSERT_EQ(table.size(), 101u);
    EXPECT_EQ(filter.GetNumberOfParams(), 101);
    EXPECT_EQ(table[1].mParamID, 0x840013u);
    EXPECT_STREQ(table[1].mName, "KRV Zidizov");
    for (const OwnRow& r : kOwn) {
      if (!limited) {
        // Final Cut declares no "Use Host Lights": the host's indices move there.
        distorttest::ExpectOwnRow(table.data(), hosted.effect.Params(), map, r, limited);
        EXPECT_EQ(filter.MapControlIDForHostStorage(short(r.row)), int32_t(r.stored)) << r.name;
      } else {
        // With the host's indices shifted, a row can't be looked up by position on the host side.
        // The table is still checked by row, but the description is found by parameter id.
        distorttest::ExpectTableRow(table.data(), r);
        distorttest::ExpectDescription(map, r.id, r.type, r.valid, r.limitedSlider, r.dephault, r.word);
      }
    }
    // The colour, the spread (a float the light group rounds) and the popup's items.
    EXPECT_STREQ(table[20].mName, "Light Color");
    EXPECT_EQ(table[20].mNumber, 1);
    EXPECT_EQ(table[20].mFlags, 0x20);
    EXPECT_STREQ(table[24].mName, "Specular Spread");
    EXPECT_EQ(table[24].mNumber, 2);
    EXPECT_NEAR(map.Find(0x84000F)->mDefaultValue.Float(), 0.015f, 1e-5f);
    EXPECT_STREQ(table[13].mText, "Distant|Point");
    // The tracker's 37 rows from 34, the chooser's 30 of variant A from 71.
    EXPECT_EQ(table[34].mParamID, 0x400828u);
    // First and last ids pin both blocks: 34 + 37 - 1 = 70 and 71 + 30 - 1 = 100. A row added to
    // or dropped from the tracker moves the chooser's ids and shows here.
    EXPECT_EQ(table[70].mParamID, 0x400829u);
    EXPECT_EQ(table[71].mParamID, 0x610021u);
    EXPECT_EQ(table[100].mParamID, 0x61001Cu);
  });
}

TEST_F(DrizzleFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_TRUE(shell.ConvertsKRVSmallNumberParams());
    EXPECT_FALSE(shell.NeedsTransparentDestImage());
    EXPECT_TRUE(shell.SupportsAELights());
  });
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

TEST_F(DrizzleFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  // Set before the first dispatcher call, so that Setup is held to it too. The host's tally is
  // read once, at the end of the test.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t group[] = {0x840014, 0x840017, 0x840018, 0x840019, 0x840015};
  // The order matters: 0, 1, 0, 3 takes the group from off to on, back to off, and on again by
  // another choice, so a handler that only ever enables rows would fail at the third step.
  for (int chooser : {0, 1, 0, 3}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : group) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id << " " << chooser;
  }
  EXPECT_STREQ(hosted.Declared(0x840017).name, "Modify Height");
  // The light group follows its own switches: host lights grey out the light's geometry.
  hosted.ChangeCheckbox(lightgroup::kUseHostLightsID, true);
  EXPECT_FALSE(hosted.Enabled(lightgroup::kElevationID));
  hosted.ChangeCheckbox(lightgroup::kUseHostLightsID, false);
  EXPECT_TRUE(hosted.Enabled(lightgroup::kElevationID));
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 64, kH = 48;
// Time is counted in units of 1/3000 s, so a frame is 100 units and a drop of age i, seen at 1 s,
// was born at 3000 - 100 × i.
constexpr int32_t kSecond = 3000;  // 30 frames of 100

// An opaque picture with red rising to the right, green rising downwards and blue cycling through
// 11 levels: at (1, 1), (7 + 3) % 11 = 10 gives blue 1.0. Neighbouring pixels differ, so a shifted
// or refracted read changes the image. The lambda captures the size by value because the layer
// outlives this call.
testhost::LayerSource Picture(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [w, h](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / float(w), float(y) / float(h), float((x * 7 + y * 3) % 11) / 10.0f};
  };
  return layer;
}

// One render's results, held by value so that tests can compare renders after their hosts are
// gone. Records are read from `births`; `params.mBirths` is only compared with null.
struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  DrizzleParams params;
  std::vector<DrizzleBirthRecord> births;
  // Byte equality, not closeness: the tests use it to claim that two renders are identical. The
  // sizes are compared first so that memcmp stays inside both buffers.
  bool Same(const Rendered& o) const {
    return pixels.size() == o.pixels.size() && std::memcmp(pixels.data(), o.pixels.data(), pixels.size() * sizeof(Pix)) == 0;
  }
};

// What the last render read.
DrizzleParams gParams;
// Globals, because the registry creates the filter through a plain function and the test never
// holds the instance. RenderWith resets both before each render and copies them out after it.
std::vector<DrizzleBirthRecord> gBirths;
class WatchedDrizzle : public DrizzleFilter {
 public:
  // Runs the real render first and then copies what it left behind, on failure as well, so a test
  // can look at the parameters whatever the error code is.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = DrizzleFilter::Render(source, dest);
    gParams = LastParams();
    gBirths = LastBirths();
    return err;
  }
};
FilterShell* CreateWatched() { return new WatchedDrizzle(); }

// Renders at `time` (1 s by default) with 30 frames a second.
Rendered RenderWith(const Setting& set, int32_t time = kSecond, const testhost::LayerSource& layer = Picture()) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::EffectSettings& s = hosted.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = time;
  s.mQuality = PF_Quality_LO;
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  // Cleared so that a render which never reaches the filter leaves default parameters and no
  // records, not those of the render before.
  gParams = DrizzleParams{};
  gBirths.clear();
  // The time is read back from the settings, not taken from the argument, because `set` may have
  // moved it, as the large time scale test does.
  r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
  r.params = gParams;
  r.births = gBirths;
  // The pixels have to be copied out before the world is released on the next line.
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// The source as this depth holds it, by a render without a frame length, which copies it.
Rendered Source(const testhost::LayerSource& layer = Picture()) {
  return RenderWith([](HostedFilter& h) { h.effect.Settings().mLocalTimeStep = 0; }, kSecond, layer);
}

// Puts WatchedDrizzle in the registry in place of the real filter for the length of one test, so
// that the renders go through the ordinary dispatcher and still expose their parameters and birth
// records.
class DrizzleRenderTest : public DrizzleFilterTest {
 protected:
  void SetUp() override {
    DrizzleFilterTest::SetUp();
    {
      // A complete setup and finish with the real filter comes first, so that the registry entry
      // exists when it is looked up below; `at` throws on a missing id.
      HostedFilter first(kFilterID);
      ASSERT_EQ(first.dispatcher.Setup(), 0);
      first.Finish();
    }
    mReal = AERegistry::sAEFilterMap().at(kFilterID);
    // Only the create function is replaced. The callbacks stay the real ones, so the host sees the
    // same effect.
    AERegistry::RegisterFilter(kFilterID, &CreateWatched, mReal.callbacks);
  }
  void TearDown() override {
    // The registry is static and outlives the test, so the saved entry has to go back or later
    // tests would get the watched filter.
    AERegistry::RegisterFilter(kFilterID, mReal.create, mReal.callbacks);
    DrizzleFilterTest::TearDown();
  }
  AEFilterFunctions mReal;
};

// Writes keys as pairs of time, in the units of kSecond, and value. Two keys one frame apart make
// a step: with 1 at 2900 and 0 at 3000, no whole frame falls between them.
void Key(HostedFilter& h, uint32_t id, std::initializer_list<std::pair<int32_t, double>> keys) {
  for (auto [time, value] : keys) h.effect.Params().SetFixed(h.IndexOf(id), value, time);
}

TEST_F(DrizzleRenderTest, RecordsAtTheDefaults) {
  const Rendered r = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(r.err, 0);
  // Two seconds of "Longevity" at 30 frames a second give 60 frames, which is also why 60 records
  // are expected below, one for each age from 1 to 60.
  EXPECT_EQ(r.params.mLifeFrames, 60.0f);
  EXPECT_EQ(r.params.mFrameRatio, 1.0f);
  EXPECT_EQ(r.params.mDisplacement, 15.0f);
  EXPECT_EQ(r.params.mRandomSeed, 0);
  EXPECT_FALSE(r.params.mHighQuality);
  EXPECT_EQ(r.params.mTime.frameTime, kSecond);
  EXPECT_EQ(r.params.mTime.fraction, 0.0);
  EXPECT_FALSE(r.params.mModifyHeight || r.params.mModifyLighting || r.params.mModifyDisplacement);
  ASSERT_EQ(r.births.size(), 60u);
  for (const DrizzleBirthRecord& e : r.births) {
    EXPECT_FALSE(e.invalid);
    // The records hold converted values, not the sliders' own: "Birth Rate" 1 becomes 5 attempts a
    // frame, and "Ripple Height" 0.5 becomes 0.015. Whole numbers are compared exactly, the
    // decimal fractions within float rounding.
    EXPECT_EQ(e.birthCount, 5.0f);
    EXPECT_FLOAT_EQ(e.waveNumber, 0.15f);
    EXPECT_FLOAT_EQ(e.height, 0.015f);
    EXPECT_FLOAT_EQ(e.growth, 75.0f);
  }
  EXPECT_FALSE(r.Same(Source())) << "the rain shows";
  // Rendered twice: the same drops; another seed moves them.
  EXPECT_TRUE(r.Same(RenderWith([](HostedFilter&) {})));
  EXPECT_FALSE(r.Same(RenderWith([](HostedFilter& h) { h.SetSlider(kRandomSeedID, 7); })));
}

TEST_F(DrizzleRenderTest, DropsKeepTheirBirthFrame) {
  // "Birth Rate" 0 from 1 s to 2 s, "Ripple Height" doubled from 2 s on; rendered at 2.5 s.
  const Rendered r = RenderWith(
      [](HostedFilter& h) {
        Key(h, kBirthRateID, {{0, 1}, {2900, 1}, {3000, 0}, {6000, 0}, {6100, 1}});
        Key(h, kRippleHeightID, {{0, 0.5}, {6000, 0.5}, {6100, 1}});
      },
      7500);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.births.size(), 60u);
  for (int i = 1; i <= 60; ++i) {
    SCOPED_TRACE(i);
    const DrizzleBirthRecord& e = r.births[size_t(i - 1)];
    // Worked through at 7500: ages 1 to 14 were born from 7400 down to 6100 and have the doubled
    // height; ages 15 to 45, born from 6000 to 3000, are invalid; ages 46 to 60, born from 2900 to
    // 1500, keep the old height.
    const int32_t born = 7500 - i * 100;
    EXPECT_EQ(BirthTime(r.params.mTime, i), born);
    EXPECT_EQ(e.invalid, born >= 3000 && born <= 6000);
    if (!e.invalid) {
      EXPECT_EQ(e.birthCount, 5.0f);
      EXPECT_FLOAT_EQ(e.height, born >= 6100 ? 0.03f : 0.015f);
    }
  }
  // The older drops go on rippling.
  const Rendered none = RenderWith([](HostedFilter& h) { h.SetSlider(kBirthRateID, 0); }, 7500);
  EXPECT_FALSE(r.Same(none));
  // No births and no lifetime have to end in the same image, the light on a surface without
  // ripples.
  EXPECT_TRUE(none.Same(RenderWith([](HostedFilter& h) { h.SetSlider(kLongevityID, 0); }, 7500)));
}

TEST_F(DrizzleRenderTest, TimesBetweenFramesAndBeforeZero) {
  // Half a frame on: the same birth frames, every age half a frame older.
  auto keyed = [](HostedFilter& h) { Key(h, kRippleGrowthID, {{0, 0.2}, {6000, 2}}); };
  // The growth is keyed to change over time so that each record depends on its birth time. With a
  // constant value, records read half a frame off would look right.
  const Rendered on = RenderWith(keyed, 3050), at = RenderWith(keyed, 3000);
  ASSERT_EQ(on.err, 0);
  EXPECT_EQ(on.params.mTime.frameTime, 3000);
  // 3050 splits into the frame time 3000 and a remainder of 50, and 50 of a step of 100 is the
  // fraction 0.5.
  EXPECT_EQ(on.params.mTime.remainder, 50);
  EXPECT_EQ(on.params.mTime.fraction, 0.5);
  ASSERT_EQ(on.births.size(), at.births.size());
  for (size_t i = 0; i < on.births.size(); ++i) {
    // The two 50s cancel: counted from the current time, half a frame is taken off before whole
    // frames are. Age 1 is born at 2900 in both renders, which is why the growths below must match
    // exactly.
    EXPECT_EQ(BirthTime(on.params.mTime, int64_t(i) + 1), 3000 - 100 * (int32_t(i) + 1) - 50 + 50);
    EXPECT_EQ(on.births[i].growth, at.births[i].growth) << i;
  }
  EXPECT_FALSE(on.Same(at));
  // At time 0 the drops of every age were born before 0: the rain already falls.
  const Rendered zero = RenderWith([](HostedFilter&) {}, 0);
  ASSERT_EQ(zero.err, 0);
  ASSERT_EQ(zero.births.size(), 60u);
  for (const DrizzleBirthRecord& e : zero.births) EXPECT_FALSE(e.invalid);
  // 0 - 60 × 100 = -6000: birth times may be negative, and the parameters are still read there.
  EXPECT_EQ(BirthTime(zero.params.mTime, 60), -6000);
  EXPECT_FALSE(zero.Same(Source()));
}

TEST_F(DrizzleRenderTest, CopiesMixesAndAFlatSurface) {
  const Rendered source = Source();
  ASSERT_EQ(source.err, 0);
  // No frame length: a copy of the source (the host refuses a time scale of 0 itself).
  EXPECT_TRUE(gBirths.empty());
  const testhost::LayerSource layer = Picture();
  ASSERT_EQ(source.pixels.size(), size_t(kW * kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const PF_PixelFloat want = layer.mPixel(0, x, y);
      const Pix& got = source.pixels[size_t(y * kW + x)];
      // Integer builds hold white as kBuildWhiteLevel, so the expected value is scaled and may be
      // off by one level from rounding. In float builds the tolerance of 0 asks for the exact
      // value.
      const double unit = BuildTraits::kIsInteger ? double(kBuildWhiteLevel) : 1.0;
      ASSERT_NEAR(double(got.green), want.green * unit, BuildTraits::kIsInteger ? 1.0 : 0.0) << x << "," << y;
      ASSERT_NEAR(double(got.blue), want.blue * unit, BuildTraits::kIsInteger ? 1.0 : 0.0) << x << "," << y;
    }
  // "Mix with Original" 100 gives the source back.
  const Rendered mixed = RenderWith([](HostedFilter& h) { h.SetSlider(0x74, 100); });
  ASSERT_EQ(mixed.pixels.size(), source.pixels.size());
  for (size_t i = 0; i < mixed.pixels.size(); ++i) {
    const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-6;
    ASSERT_NEAR(double(mixed.pixels[i].red), double(source.pixels[i].red), tolerance) << i;
    ASSERT_NEAR(double(mixed.pixels[i].alpha), double(source.pixels[i].alpha), tolerance) << i;
  }
  // Under one frame of lifetime: no records, only the light on a flat surface.
  const Rendered brief = RenderWith([](HostedFilter& h) { h.SetSlider(kLongevityID, 0.02); });
  ASSERT_EQ(brief.err, 0);
  EXPECT_TRUE(brief.births.empty());
  EXPECT_EQ(brief.params.mBirths, nullptr);
  // Two different ways to a flat map: here there are no records at all, there no drops are born.
  // The light still acts on both, so the image differs from the source.
  EXPECT_TRUE(brief.Same(RenderWith([](HostedFilter& h) { h.SetSlider(kBirthRateID, 0); })));
  EXPECT_FALSE(brief.Same(source));
}

TEST_F(DrizzleRenderTest, DamagedKeyFramesTimesAndSizes) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  for (uint32_t id : {kBirthRateID, kLongevityID, kRippleWavelengthID, kDisplacementID, kRippleHeightID,
                      kRippleGrowthID, kRandomSeedID})
    for (double v : {kNaN, kInf, -kInf, 1e30, -1e30}) {
      SCOPED_TRACE(testing::Message() << id << " " << v);
      // The same bad value is keyed at 0 and at 10 s, so both the render time and the birth times
      // in between read it.
      const Rendered r = RenderWith([&](HostedFilter& h) { Key(h, id, {{0, v}, {10 * kSecond, v}}); });
      ASSERT_EQ(r.err, 0);
      // Only float pixels can hold NaN or infinity, so integer builds check the error code alone.
      if constexpr (!BuildTraits::kIsInteger) {
        for (const Pix& p : r.pixels) ASSERT_TRUE(std::isfinite(p.red) && std::isfinite(p.alpha));
      }
    }
  // A large time scale at 30 frames a second and the longest lifetime: the birth times pass
  // the 32-bit range and are held there.
  const Rendered late = RenderWith([](HostedFilter& h) {
    testhost::EffectSettings& s = h.effect.Settings();
    s.mTimeScale = 1u << 30;
    s.mTimeStep = s.mLocalTimeStep = int32_t((1u << 30) / 30);
    // Derived from the step set on the line before, so the order counts. The step is 2^30 / 30 =
    // 35791394, and three of them still fit in 32 bits.
    s.mCurrentTime = s.mTimeStep * 3;
    h.SetSlider(kLongevityID, 3000);
  });
  ASSERT_EQ(late.err, 0);
  // 3000 s × 30 = 90000 ages. The oldest would be born near -3.2e12, far below the 32-bit range,
  // so its time is held at the smallest int32_t instead of wrapping round to a wrong one.
  EXPECT_EQ(late.births.size(), 90000u);
  EXPECT_EQ(BirthTime(late.params.mTime, 90000), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RenderWith([](HostedFilter& h) { h.effect.Settings().mLocalTimeStep = 0; }).err, 0);
  // An empty picture and a single pixel, which has no right or lower neighbour, must both render
  // without an error.
  for (int size : {0, 1}) EXPECT_EQ(RenderWith([](HostedFilter&) {}, kSecond, Picture(size, size)).err, 0) << size;
  // The longest wavelength and widest rings at 1 frame a second: the phases are reduced at once.
  const Rendered slow = RenderWith(
      [](HostedFilter& h) {
        testhost::EffectSettings& s = h.effect.Settings();
        s.mTimeScale = 100;
        s.mTimeStep = s.mLocalTimeStep = 100;
        s.mCurrentTime = 300;
        h.SetSlider(kRippleWavelengthID, 35999);
        h.SetSlider(kRippleGrowthID, 1024);
      },
      300, Picture(256, 256));
  ASSERT_EQ(slow.err, 0);
  // The ratio measures the frame length against 30 frames a second: 30 / 1 = 30 here, and 30 / 30
  // = 1 at the usual timing.
  EXPECT_EQ(slow.params.mFrameRatio, 30.0f);
}

// 1 and 16 workers give the same pixels, in both qualities, with noise and with host lights.
TEST_F(DrizzleRenderTest, WorkerCountDoesNotChangeTheImage) {
  // Noise and host lights are the cases where workers could disagree: noise draws random numbers,
  // and host lights are read from the scene. The second case therefore adds a light layer of its
  // own.
  const Setting settings[] = {
      [](HostedFilter& h) { h.SetSlider(lightgroup::kNoiseID, 5); },
      [](HostedFilter& h) {
        h.SetSlider(kBirthRateID, 4);
        h.SetCheckbox(lightgroup::kUseHostLightsID, true);
        testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
        light.mLightType = AEGP_LightType_POINT;
        light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
      },
  };
  for (bool high : {false, true})
    for (size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(testing::Message() << high << " " << i);
      auto render = [&](unsigned workers) {
        // The worker count is a process-wide override. Setting it to 0 after the render lifts it
        // again, so that other tests don't inherit it.
        MPSetProcessorsForTesting(workers);
        const Rendered r = RenderWith([&](HostedFilter& h) {
          h.effect.Settings().mQuality = high ? PF_Quality_HI : PF_Quality_LO;
          settings[i](h);
        });
        MPSetProcessorsForTesting(0);
        return r;
      };
      const Rendered one = render(1), many = render(16);
      ASSERT_EQ(one.err, 0);
      // Confirms that the quality setting reached the renderer; without this both passes of the
      // loop could be testing the same path.
      EXPECT_EQ(one.params.mHighQuality, high);
      EXPECT_TRUE(one.Same(many));
    }
}

}  // namespace
