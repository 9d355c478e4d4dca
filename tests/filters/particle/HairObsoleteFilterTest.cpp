// The earlier "KRV Vara" (303) through the test host: its 94 rows and their descriptions, the
// current set's read defaults, the frame's answers, the chooser's placement, the tracker that
// drives nothing, damaged sliders and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/hair/HairFilter.h"
#include "filters/particle/hair/HairObsoleteFilter.h"
#include "filters/particle/hair/HairRenderer.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "tracker/AEMotionTrackerFilter.h"

using namespace HairFilterObsNS;

namespace {

using filtertest::HostedFilter;
using particletest::Covered;
using particletest::Rendered;
using particletest::SameBits;
using particletest::Setting;
namespace old = HairFilterNS::legacyids;

// Tests an older filter class that draws through the current filter's renderer in its legacy mode.
// The first tests go through the simulated host and look at the table, the descriptions and the
// finished pixels. The later ones swap in a subclass whose inspection hook copies the renderer's
// settings into the global gSeen and draws the same key frame a second time for comparison. Watch
// clears gSeen before each render, so its contents belong to the latest one only.
class HairObsoleteFilterTest : public filtertest::FilterHostTest {};

constexpr int kW = 48, kH = 36;

// The table is 26 own rows followed by the 68 shared ones, 94 in all. The rows follow the order of
// the table, not of the identifiers: 0x8 stands between 0x4 and 0x9.
TEST_F(HairObsoleteFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 94u);
  using Row = particletest::OwnRowText;
  const Row rows[] = {
      {0x0, "", 0, nullptr},
      {0x810004, "Hairfall Map", 0, nullptr},
      {0x1, "Hairfall Map Layer", 0, nullptr},
      {0x2, "Base Hairfall on", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
      {0x3, "Map Smoothness", 2, nullptr},
      {0x4, "Hairfall Randomness", 2, nullptr},
      {0x8, "Spreading", 2, nullptr},
      {0x81000A, "", 0, nullptr},
      {0x9, "Density", 2, nullptr},
      {0x5, "Length", 2, nullptr},
      {0x6, "Thickness", 2, nullptr},
      {0x7, "Weight", 2, nullptr},
      {0x810019, "Vara Color", 0, nullptr},
      {0xA, "Vara Color", 1, nullptr},
      {0xB, "Color Inheritance", 2, nullptr},
      {0xC, "Opacity", 2, nullptr},
      {0x81001D, "", 0, nullptr},
      {0x7A0022, "Light/Shadow", 0, nullptr},
      {0xD, "Light Angle", 2, nullptr},
      {0xE, "Light Height", 2, nullptr},
      {0xF, "Ambient", 2, nullptr},
      {0x10, "Diffuse", 2, nullptr},
      {0x11, "Specular", 2, nullptr},
      {0x12, "Roughness", 2, nullptr},
      {0x7A0023, "", 0, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
  };
  particletest::ExpectOwnRows(table, rows, 1);
  const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(true);
  ASSERT_EQ(shared.size(), 68u);
  particletest::ExpectSharedRows(table, 26, shared);
}

TEST_F(HairObsoleteFilterTest, DescriptionsAndTheReadDefaultsAreTheSameOnBothHosts) {
  // The host flag is left unnamed because no expectation depends on it. Each host visited must
  // show the same ranges and defaults.
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map, bool) {
    using Ranged = particletest::RangedRow;
    const distorttest::Range angle{-35999, 35999}, dial{-360, 360};
    // In every row the two slider ranges are equal, unlike the current filter, where Density has 0
    // to 400 and 0 to 1000. Rows of type 39 hold fractions, so 0.25 here stands where the current
    // set stores 25.
    const Ranged ranged[] = {
        {0x3, kParamTypeSlider, {0, 1000}, {0.25f, 25}, {0.25f, 25}, 10},
        {0x4, 39, {0, 1}, {0, 1}, {0, 1}, 0.015625f},
        {0x8, kParamTypeSlider, {-1000, 1000}, {0, 100}, {0, 100}, 60},
        {0x9, kParamTypeSlider, {0, 10000}, {0, 400}, {0, 400}, 200},
        {0x5, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 25},
        {0x6, kParamTypeSlider, {0, 4}, {0, 3}, {0, 3}, 1},
        {0x7, kParamTypeSlider, {-100, 100}, {-1, 1}, {-1, 1}, 0.25f},
        {0xB, 39, {0, 1}, {0, 1}, {0, 1}, 0.25f},
        {0xC, 39, {0, 1}, {0, 1}, {0, 1}, 0.75f},
        {0xD, kParamTypeAngle, angle, dial, dial, 45},
        {0xE, kParamTypeSlider, {-1, 1}, {0, 1}, {0, 1}, 0.25f},
        {0xF, kParamTypeSlider, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, 0.0625f},
        {0x10, kParamTypeSlider, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x11, kParamTypeSlider, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x12, kParamTypeSlider, {0.001f, 0.5f}, {0.004f, 0.25f}, {0.004f, 0.25f}, 0.0625f},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
        // The current set's, read by the renderer with no control here.
        {0x810008, kParamTypeAngle, angle, dial, dial, 0},
        {0x81000E, kParamTypeAngle, angle, dial, dial, 180},
        {0x810012, kParamTypeSlider, {0, 1000}, {0.25f, 25}, {0.25f, 25}, 10},
        {0x810015, kParamTypeSlider, {0, 100}, {0, 20}, {0, 20}, 0},
        {0x810016, kParamTypeAngle, angle, dial, dial, 720},
        {0x810017, kParamTypeSlider, {-1, 1}, {-1, 1}, {-1, 1}, 0},
        {0x81001F, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x810021, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x810022, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 16743},
        // The light group of the current filter.
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 70},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
    };
    // Checked with the flag both off and on. Since each row repeats its slider range, both calls
    // must accept the same map.
    particletest::ExpectRanged(map, ranged, false);
    particletest::ExpectRanged(map, ranged, true);
    using Word = particletest::WordRow;
    const Word words[] = {
        {0x810004, 23, 0}, {0x1, 19, 0xFFFFFFFFu}, {0x2, kParamTypePopup, 4}, {0x81000A, 24, 0},
        {0x810019, 23, 0}, {0x81001D, 24, 0},      {0x7A0022, 23, 0},         {0x7A0023, 24, 0},
        {0x81000B, 23, 0}, {0x810013, 24, 0},      {0x81000D, kParamTypePopup, 0}, {0x81000F, kParamTypeCheckbox, 0},
        {0x810010, 19, 0xFFFFFFFFu}, {0x810011, kParamTypePopup, 4}, {0x810014, 23, 0}, {0x810018, 24, 0},
        {0x81001E, 23, 0}, {0x810023, 24, 0},      {0x84002F, 63, 0},
    };
    particletest::ExpectWords(map, words);
    // The current filter has this control as row 2. The older one must not gain it, even though it
    // takes many other descriptions from the current set.
    EXPECT_FALSE(map.Find(0x84002E).has_value()) << "no overlay checkbox";
  });
}

TEST_F(HairObsoleteFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x200000));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0));
    EXPECT_STREQ(shell.GetFilterName(), "KRV Vara");
    EXPECT_EQ(shell.GetFilterNameStringID(), 175);
    EXPECT_EQ(shell.GetNumberOfParams(), 94);
    EXPECT_EQ(shell.MapControlID(1), 0x810004);
    // Rows run from 0 to 93, so 94 is the first number past the end and maps to 0.
    EXPECT_EQ(shell.MapControlID(94), 0);
    EXPECT_EQ(shell.MapControlIDForHostStorage(2), 1);
    EXPECT_TRUE(shell.HasMotionTracker());
    // The cast to a reference throws if the host built another class, so it also checks the type
    // of the shell. The older filter has no mask paths to report.
    EXPECT_EQ(dynamic_cast<HairFilter&>(shell).MaskPathCount(), 0);
  });
  hosted.Finish();
  // The tracker menu and its targets equal the current filter's. A later test shows that choosing
  // Light Position still leaves the image as it was.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
  char about[256] = {}, currentAbout[256] = {};
  {
    // The filter's descriptions are made current before the filter is constructed. The separate
    // scopes end the first filter before the descriptions of the second become current.
    SetCurrentParamDesciption(kFilterID, true, true);
    HairFilter filter;
    EXPECT_EQ(filter.About(about), 0);
  }
  {
    SetCurrentParamDesciption(HairFilterNS::kFilterID, true, true);
    HairFilterNS::HairFilter current;
    current.About(currentAbout);
  }
  // The text is compared with the current filter's own instead of a literal, so a change to the
  // shared wording does not break the test.
  EXPECT_EQ(std::string(about), std::string("Obsolete ") + currentAbout);
}

Rendered RenderWith(const Setting& set) {
  return particletest::RenderFilter(kFilterID, set, particletest::GradientLayer(kW, kH));
}

// Uses the old identifiers, whose length is taken as it is and not multiplied by 3. Length 1 keeps
// the strands near their roots, which the half-picture check needs.
void ShortHair(HostedFilter& h) {
  h.SetSlider(old::kLength, 1);
  h.SetSlider(old::kDensity, 48);
}

// Two separate renders must agree bit for bit, so nothing random or left over from an earlier
// frame may reach the strands. The coverage check, more than 432 of 1728 pixels, keeps two empty
// images from passing.
TEST_F(HairObsoleteFilterTest, TheSameFrameGivesTheSameStrands) {
  const Rendered a = RenderWith(ShortHair), b = RenderWith(ShortHair);
  ASSERT_EQ(a.err, 0);
  EXPECT_GT(Covered(a), kW * kH / 4);
  EXPECT_TRUE(SameBits(a, b));
}

// The right half is checked from x = 24 + 6 = 30, which leaves room for strands leaning over the
// border. The lower bound of 216 covered pixels shows that the left half still grows hair.
TEST_F(HairObsoleteFilterTest, PreEffectMasksTheHairSource) {
  const Rendered pre = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    particletest::ChooseLeftHalf(h, kW, kH);
    h.SetPopup(pixelchooser::kApplyID, 1);
  });
  ASSERT_EQ(pre.err, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 6; x < kW; ++x)
      ASSERT_TRUE(particletest::Transparent(pre.pixels[size_t(y * kW + x)])) << x << "," << y;
  EXPECT_GT(Covered(pre), kW * kH / 8);
}

TEST_F(HairObsoleteFilterTest, ATrackerOnLightPositionChangesNothing) {
  const Rendered plain = RenderWith(ShortHair);
  const Rendered tracked = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    // Value 2 is the third item of the tracker menu, Light Position.
    h.SetPopup(AEMotionTrackerFilter::kApplyID, 2);
  });
  ASSERT_EQ(tracked.err, 0);
  EXPECT_TRUE(SameBits(plain, tracked));
}

TEST_F(HairObsoleteFilterTest, DamagedSlidersDoNotFailTheRender) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Besides the non-finite values, 1e30 is finite but far too large for an integer, so it
  // exercises the conversions in another way.
  for (double v : {nan, inf, -inf, 1e30}) {
    SCOPED_TRACE(v);
    const Rendered r = RenderWith([v](HostedFilter& h) {
      ShortHair(h);
      // Density and Length keep their short-hair values, so the amount of work stays bounded while
      // the other nine sliders are damaged. The image itself is not judged, only the error code.
      for (uint32_t id : {old::kMapSmoothness, old::kHairfallRandomness, old::kSpreading, old::kThickness,
                          old::kWeight, old::kColorInheritance, old::kOpacity, old::kLightHeight, old::kRoughness})
        h.SetSlider(id, v);
    });
    EXPECT_EQ(r.err, 0);
  }
}

TEST_F(HairObsoleteFilterTest, OneAndSixteenWorkersGiveTheSameBits) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    const Rendered one = particletest::RenderOnWorkers(kFilterID, 1, high, ShortHair, particletest::GradientLayer(kW, kH));
    const Rendered sixteen =
        particletest::RenderOnWorkers(kFilterID, 16, high, ShortHair, particletest::GradientLayer(kW, kH));
    // Without this check, two images with no hair would count as a match.
    EXPECT_GT(Covered(one), 0);
    EXPECT_TRUE(SameBits(one, sixteen));
  }
}

// ---- the renderer, watched through the inspection hook ----

struct Seen {
  // Tests expect exactly 1. A 0 would mean the hook was never reached, and the other fields would
  // be plain defaults.
  int calls = 0;
  HairFilterNS::HairSettings settings;
  // Stored as an answer rather than a pointer: the addresses are compared inside the hook, while
  // the images are at hand, and the tests need not look at them later.
  bool hairfallIsHairSource = false;
  bool weightIsHairSource = false;
  std::vector<Pix> reference;  // HairRenderer run by the test on the same key frame
};
// Global because the filter is made by a plain function, which cannot carry a pointer to the
// test's own data.
Seen gSeen;
testhost::AbortScript* gAbort = nullptr;

// Behaves as the tested filter except for the hook, which only observes. Its second drawing goes
// to a separate image, so the filter's output is not touched.
class WatchedHair : public HairFilter {
 protected:
  void InspectRenderer(const HairFilterNS::HairRenderer& renderer, const PixWorld& hairSource,
                       const PixWorld* hairfall, const KRVLightParams& light) override {
    ++gSeen.calls;
    const HairFilterNS::HairSettings& s = renderer.Settings();
    gSeen.settings = s;
    gSeen.hairfallIsHairSource = s.mHairfallSource == &hairSource;
    gSeen.weightIsHairSource = s.mWeightSource == &hairSource;
    // The renderer in its legacy model on the same key frame, into a clear image.
    PixWorld out(hairSource.GetWidth(), hairSource.GetHeight());
    // The renderer takes a pointer to light parameters it may change, while the hook receives a
    // constant reference. The copy satisfies both and keeps the filter's own values as they were.
    KRVLightParams copy = light;
    {
      // The scale, aspect and downsample values come from the observed renderer's settings, so
      // both drawings use the same geometry. The hair source also serves as the weight source, and
      // the true selects the legacy model.
      HairFilterNS::HairRenderer again(GetHost(), KeyFrameForRender(), hairSource, out, hairfall, &hairSource,
                                       s.mUnitScaleX, s.mUnitScaleY, s.mAspectScaleX, s.mAspectScaleY, &copy, true,
                                       s.mDownsampleX, s.mDownsampleY);
      again.Render();
    }
    gSeen.reference.clear();
    // Copied line by line, taking just the width of each line, so the result is one unbroken run
    // of rows that can be compared with the rendered pixels directly.
    for (int y = 0; y < out.GetHeight(); ++y) {
      const PixLine line = out.Line(y);
      gSeen.reference.insert(gSeen.reference.end(), line.pixels, line.pixels + line.width);
    }
  }
};
// A free function, because RenderWatched takes the address of a creator to use in place of the
// registered one.
FilterShell* CreateWatched() { return new WatchedHair(); }

// Runs one render with WatchedHair in place of the filter. The reset comes first, so that a render
// which stops early cannot leave the previous frame's data to be mistaken for its own.
Rendered Watch(const Setting& set) {
  gSeen = Seen{};
  particletest::Stage stage;
  stage.width = kW;
  stage.height = kH;
  return particletest::RenderWatched(kFilterID, &CreateWatched, stage, set, gAbort);
}

// The old controls reach the legacy model unscaled; the current set's controls that this class
// lacks reach it as their defaults.
TEST_F(HairObsoleteFilterTest, TheRendererReceivesTheOldValuesAndTheCurrentDefaults) {
  // This first frame changes no control, so each value below is a default from either the old or
  // the current set.
  ASSERT_EQ(Watch([](HostedFilter&) {}).err, 0);
  ASSERT_EQ(gSeen.calls, 1);
  const HairFilterNS::HairSettings& d = gSeen.settings;
  EXPECT_TRUE(d.mLegacy);
  EXPECT_FLOAT_EQ(d.mDensity, 200);
  EXPECT_FLOAT_EQ(d.mLength, 25) << "not multiplied by 3";
  EXPECT_FLOAT_EQ(d.mThickness, 1);
  EXPECT_EQ(d.mHairfallChannel, HairFilterNS::kHairLuminance);
  EXPECT_FLOAT_EQ(d.mSpreading, 60);
  EXPECT_FLOAT_EQ(d.mWeight, 0.25f);
  EXPECT_EQ(d.mHairColorBytes.red, 81);
  EXPECT_EQ(d.mHairColorBytes.green, 57);
  EXPECT_EQ(d.mHairColorBytes.blue, 22);
  EXPECT_FLOAT_EQ(d.mColorInheritance, 0.25f);
  EXPECT_FLOAT_EQ(d.mOpacity, 0.75f);
  EXPECT_FLOAT_EQ(d.mHairfallRandomness, 0.015625f);
  // Follows the old hairfall randomness of 0.015625 and not the current set's Length Randomness
  // default of 10.
  EXPECT_FLOAT_EQ(d.mLengthRandomness, 0.015625f);
  EXPECT_FLOAT_EQ(d.mLegacyAmbient, 0.0625f);
  EXPECT_FLOAT_EQ(d.mLegacyDiffuse, 0.5f);
  EXPECT_FLOAT_EQ(d.mLegacySpecular, 0.5f);
  // The exponent is the reciprocal of the roughness: 1 / 0.0625 = 16.
  EXPECT_FLOAT_EQ(d.mLegacyShininess, 16.0f);
  // The defaults of the current set: no rotation, the u² bend, gravity down the image, no
  // weight map, no curl, the roots moved by up to a grid step, seed 16743.
  EXPECT_EQ(d.mRotation, 0.0f);
  EXPECT_EQ(d.mGrowthStyle, HairFilterNS::kLightDroopy);
  // The description's default of 180 degrees arrives as an angle of 0. The small tolerance allows
  // for float conversion.
  EXPECT_NEAR(d.mGravityAngle, 0.0, 1e-6);
  EXPECT_FALSE(d.mUseWeightMap);
  EXPECT_EQ(d.mCurlStrength, 0.0f);
  // The control's default of 100 percent becomes the factor 1.
  EXPECT_FLOAT_EQ(d.mPositionRandomness, 1.0f);
  EXPECT_EQ(d.mSeed, 16743);
  // With no layer bound, the renderer reads the strand directions from the hair source itself, and
  // the same image stands in for the weight map.
  EXPECT_TRUE(gSeen.hairfallIsHairSource);
  EXPECT_TRUE(gSeen.weightIsHairSource);

  // The second frame moves the old controls away from their defaults, to prove that the values
  // come from the controls and not from the descriptions.
  ASSERT_EQ(Watch([](HostedFilter& h) {
              h.SetSlider(old::kDensity, 300);
              h.SetSlider(old::kLength, 10);
              h.SetSlider(old::kOpacity, 0.5);
              h.SetSlider(old::kHairfallRandomness, 0);
              h.SetSlider(old::kSpreading, -20);
              h.SetSlider(old::kRoughness, 0.25);
              h.SetPopup(old::kHairfallChannel, 0);
            }).err,
            0);
  // This names the same object as d above. The second Watch has overwritten it, so d no longer
  // holds the first frame's values.
  const HairFilterNS::HairSettings& c = gSeen.settings;
  EXPECT_FLOAT_EQ(c.mDensity, 300);
  EXPECT_FLOAT_EQ(c.mLength, 10);
  EXPECT_FLOAT_EQ(c.mOpacity, 0.5f);
  EXPECT_FLOAT_EQ(c.mHairfallRandomness, 0.0001f) << "0 counts as 0.0001";
  EXPECT_FLOAT_EQ(c.mLengthRandomness, 0.0001f);
  // The sign of the spreading is dropped, so -20 acts as 20.
  EXPECT_FLOAT_EQ(c.mSpreading, 20);
  // The reciprocal again: 1 / 0.25 = 4.
  EXPECT_FLOAT_EQ(c.mLegacyShininess, 4.0f);
  EXPECT_EQ(c.mHairfallChannel, 0);
}

// The filter's strands are HairRenderer's in its legacy model on the same key frame, with and
// without a hairfall layer.
TEST_F(HairObsoleteFilterTest, TheStrandsAreTheLegacyRenderersOnTheSameKeyFrame) {
  // The order matters: the last entry, index 2, is the one with its own hairfall layer, and the
  // loop tests for that number.
  const Setting settings[] = {
      ShortHair,
      [](HostedFilter& h) {
        ShortHair(h);
        // A negative weight and thick strands in high quality take the comparison away from the
        // default drawing path.
        h.SetSlider(old::kWeight, -0.5);
        h.SetSlider(old::kThickness, 2.5);
        h.effect.Settings().mQuality = PF_Quality_HI;
      },
      [](HostedFilter& h) {
        ShortHair(h);
        testhost::LayerSource ramp = particletest::GradientLayer(kW, kH);
        ramp.mPixel = [](int32_t, int32_t x, int32_t y) {
          // Red steps through sevenths and thirds of a 17-value cycle, scaled to 0 to 1: (1, 0)
          // gives 7/16, and (2, 1) gives 17 % 17 = 0. Neighbouring pixels thus differ sharply,
          // while green and blue stay constant.
          return PF_PixelFloat{1.0f, float((x * 7 + y * 3) % 17) / 16.0f, 0.5f, 0.25f};
        };
        h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID), std::make_shared<testhost::LayerSource>(ramp));
      },
  };
  for (size_t i = 0; i < std::size(settings); ++i) {
    SCOPED_TRACE(i);
    const Rendered r = Watch(settings[i]);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(gSeen.calls, 1);
    EXPECT_EQ(gSeen.hairfallIsHairSource, i != 2);
    EXPECT_GT(Covered(r), kW * kH / 8);
    // The sizes must agree before the memory comparison, which reads the full rendered length from
    // both buffers.
    ASSERT_EQ(gSeen.reference.size(), r.pixels.size());
    // Compares raw bytes, so even a difference that ordinary float comparison hides, such as the
    // sign of a zero, would fail.
    EXPECT_EQ(0, std::memcmp(gSeen.reference.data(), r.pixels.data(), r.pixels.size() * sizeof(Pix)));
  }
}

// A hairfall layer of wild values (not a number, both infinities, large) grows strands without
// a fault; the sanitizer build checks the conversions.
TEST_F(HairObsoleteFilterTest, AWildHairfallLayer) {
  testhost::LayerSource wild = particletest::GradientLayer(kW, kH);
  // Every fifth column also gets a bad alpha value, the rest keep alpha 1. At (5, 1) alpha, red
  // and blue are infinite and green is minus infinity.
  wild.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF, 1e30f};
    return PF_PixelFloat{x % 5 == 0 ? v[y % 4] : 1.0f, v[x % 4], v[(x + y) % 4], v[y % 4]};
  };
  // Copied from wild to keep its size, then given a pixel function with no usable value in any
  // channel.
  testhost::LayerSource nan = wild;
  nan.mPixel = [](int32_t, int32_t, int32_t) {
    const float n = std::nanf("");
    return PF_PixelFloat{n, n, n, n};
  };
  // The channels are Red, Alpha, Luminance and Hue, so both direct reads and values computed from
  // several channels meet the bad numbers.
  for (const testhost::LayerSource& layer : {wild, nan})
    for (int channel : {0, 3, 4, 6}) {
      SCOPED_TRACE(channel);
      const Rendered r = Watch([&](HostedFilter& h) {
        ShortHair(h);
        h.SetPopup(old::kHairfallChannel, channel);
        h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID), std::make_shared<testhost::LayerSource>(layer));
      });
      EXPECT_EQ(r.err, 0);
      // One call also means that the hook drew the same wild layer a second time through its own
      // renderer without stopping.
      EXPECT_EQ(gSeen.calls, 1);
    }
}

}  // namespace
