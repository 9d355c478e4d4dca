// The earlier "KRV Daridar" (300) through the test host: its eight rows and their descriptions,
// the frame's answers, the record its render hands the bubble renderer (read back through the
// inspection hook), repeatable frames, transparency around the bubbles, the zero step and the
// worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/bubbles/BubbleMotion.h"
#include "filters/particle/bubbles/BubblesFilter.h"
#include "filters/particle/bubbles/BubblesObsoleteFilter.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"

using namespace BubblesFilterObsNS;
using BubblesFilterNS::BubblesParams;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class BubblesObsoleteFilterTest : public filtertest::FilterHostTest {};

// The frame is 64 by 48 pixels. The depth test derives its wrap height from this, 2 x 48 = 96, so
// a change here alters the limits worked out there.
constexpr int32_t kW = 64, kH = 48;

TEST_F(BubblesObsoleteFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 8u);
  using Row = particletest::OwnRowText;
  // Rows are in control order, and the last column is the popup's item list. An item's place in
  // that list, counted from 0, is the value the later tests pass to SetPopup, so "World" is 1 and
  // "Fade Outwards" is 4.
  const Row rows[] = {
      {0x0, "", 0, nullptr},
      {0x1, "Bubble Amount", 2, nullptr},
      {0x2, "Drift Speed", 2, nullptr},
      {0x3, "Wobble Amplitude", 2, nullptr},
      {0x4, "Wobble Frequency", 2, nullptr},
      {0x5, "Bubble Size", 2, nullptr},
      {0x6, "Reflection Type", 2, "Inverse|World"},
      {0x7, "Shading Type", 5, "None|Lighten|Darken|Fade Inwards|Fade Outwards"},
  };
  particletest::ExpectOwnRows(table, rows, 1);
}

TEST_F(BubblesObsoleteFilterTest, DescriptionsAreTheSameOnBothHosts) {
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map, bool) {
    using Ranged = particletest::RangedRow;
    // Each row holds the ID, the type, three ranges and the default. IDs 1 to 5 belong to this
    // filter's own sliders; the defaults matter to later tests, since a render with Plain draws
    // with amount 150, speed 1 and size 4.
    const Ranged ranged[] = {
        {1, kParamTypeSlider, {0, 5000}, {0, 500}, {0, 500}, 150},
        {2, kParamTypeSlider, {-30, 30}, {0, 5}, {0, 5}, 1},
        {3, kParamTypeSlider, {0, 600}, {0, 50}, {0, 50}, 10},
        {4, kParamTypeSlider, {0, 50}, {0, 4}, {0, 4}, 0.5f},
        {5, kParamTypeSlider, {1, 50}, {1, 10}, {1, 10}, 4},
        // The current filter's second routine and the light group, with no control here.
        {0x8B0023, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 1024},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 25},
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
    };
    // Both hosts give the same slider ranges: the limited column repeats the plain one.
    particletest::ExpectRanged(map, ranged, false);
    particletest::ExpectRanged(map, ranged, true);
    using Word = particletest::WordRow;
    // Popups, checkboxes and group marks have no range, so a row is just ID, type and default. The
    // default 0 of rows 6 and 7 picks the first item, "Inverse" and "None".
    const Word words[] = {
        {6, kParamTypePopup, 0},          {7, kParamTypePopup, 0},           {0x8B0024, familydescriptors::kParamTypeGroupStart, 0},
        {0x8B0025, kParamTypeCheckbox, 0}, {0x8B0026, kParamTypeCheckbox, 1}, {0x8B0027, kParamTypeCheckbox, 0},
        {0x8B0028, kParamTypeCheckbox, 0}, {0x8B0029, familydescriptors::kParamTypeGroupEnd, 0},
    };
    particletest::ExpectWords(map, words);
    EXPECT_FALSE(map.Find(0x84002E).has_value()) << "no overlay checkbox";
  });
}

// Building a filter must fill gaps in the description map without overwriting entries already
// there.
TEST_F(BubblesObsoleteFilterTest, DescriptionsAreAddedOnlyWhereMissing) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  // The maximum of 7 works as a marker: none of the ranges listed for this filter ends at 7, so
  // finding it later shows that the entry was left alone.
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  // The mix matters: two IDs have a control in this filter and three have only a description, so
  // both ways of adding entries are covered.
  const uint32_t ids[] = {kBubbleAmountID, kBubbleSizeID, 0x8B0023u, 0x74u, 0x84000Cu};
  for (uint32_t id : ids) map.Replace(id, other);
  // The second filter is built while the first is still set up, so it meets the map that already
  // holds the replaced entries. The unique_ptr owns it and deletes it at the end of the test.
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  for (uint32_t id : ids) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

TEST_F(BubblesObsoleteFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x200006));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0));
    EXPECT_STREQ(shell.GetFilterName(), "KRV Daridar");
    EXPECT_STREQ(shell.GetPresetMatchName(), "KRV Daridar");
    EXPECT_EQ(shell.GetFilterNameStringID(), 195);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_EQ(shell.GetNumberOfParams(), 8);
    EXPECT_EQ(shell.MapControlID(0), 0);
    EXPECT_EQ(shell.MapControlID(1), 1);
    EXPECT_EQ(shell.MapControlID(7), 7);
    // The eight parameters have indexes 0 to 7, so 8 is the first index past the end and must map
    // to 0.
    EXPECT_EQ(shell.MapControlID(8), 0);
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 1);
    EXPECT_FALSE(shell.HasMotionTracker());
    // The cast to a reference throws if the shell is not a BubblesFilter, so the checks below
    // cannot run on the wrong class.
    auto& filter = dynamic_cast<BubblesFilter&>(shell);
    EXPECT_FALSE(filter.HasPixelChooserUI());
    EXPECT_FALSE(filter.CanReadVersion1SequenceData());
    EXPECT_EQ(filter.GetParamSliderFactor(0x8B000D), 10.0f);
    EXPECT_EQ(filter.GetParamSliderFactor(4), 1.0f);
    EXPECT_EQ(filter.GetMTApplyParam(0), 0);
    EXPECT_EQ(filter.HandleUserChangedSupervisorParameter(), 0);
  });
  hosted.Finish();
  char about[256] = {}, currentAbout[256] = {};
  {
    // The description set is selected before the filter is constructed, and each filter lives in
    // its own block so that the first is destroyed before the second ID is selected.
    SetCurrentParamDesciption(kFilterID, true, true);
    BubblesFilter filter;
    EXPECT_EQ(filter.About(about), 0);
  }
  {
    SetCurrentParamDesciption(BubblesFilterNS::kFilterID, true, true);
    BubblesFilterNS::BubblesFilter current;
    current.About(currentAbout);
  }
  // Comparing with the current filter's own text, not a literal, keeps this check valid when the
  // shared wording changes. Only the prefix is fixed here.
  EXPECT_EQ(std::string(about), std::string("Obsolete ") + currentAbout);
}

// 30 frames per second.
constexpr int32_t kScale = 3000, kStep = 100;

// The record is a global because the registered creator is a lambda without captures and the
// dispatcher owns the object it makes, so the test has no pointer to ask. RenderTimes clears it
// before each frame.
BubblesParams gLast;
int gCalls = 0;
class Watched : public BubblesFilter {
 public:
  // The real render runs first, since LastParams describes the render just done. The error passes
  // through unchanged, so the dispatcher sees the same answer as without the hook.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = BubblesFilter::Render(source, dest);
    gLast = LastParams();
    ++gCalls;
    return err;
  }
};

struct Rendered : particletest::Rendered {
  BubblesParams params;
  // True when the captured record has a non-zero bubble amount. It says that there was something
  // to draw, not that pixels were covered; Covered tells that.
  bool drew = false;
};

// Renders at each of `times` in one hosted filter (the same object between frames).
std::vector<Rendered> RenderTimes(const std::vector<int32_t>& times, const Setting& set, int32_t localStep = kStep) {
  {
    // One plain setup and finish runs with the filter's own registration in place, before that
    // entry is copied and swapped.
    HostedFilter first(kFilterID);
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // Taken as a copy, because the next statement replaces the entry and the original creator is
  // needed again at the end.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  // Only the creator changes; the callbacks stay those of the real filter, so the host drives
  // Watched along the same path.
  AERegistry::RegisterFilter(kFilterID, [] () -> FilterShell* { return new Watched(); }, real.callbacks);
  std::vector<Rendered> out;
  {
    // The inner block ends the host's life before the real creator is put back, so the watched
    // object is built and destroyed under the same registration.
    HostedFilter hosted(kFilterID);
    hosted.BindSource(particletest::GradientLayer(kW, kH));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // A reference into the effect, so the current time written in the loop reaches the host
    // without setting it again. The caller's settings are applied after the timing fields and may
    // override them.
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = kScale;
    s.mTimeStep = kStep;
    s.mLocalTimeStep = localStep;
    s.mTotalTime = 10 * kScale;
    set(hosted);
    for (int32_t now : times) {
      // Without this reset, a frame that never reached Render would report the record of the frame
      // before it.
      gLast = BubblesParams{};
      gCalls = 0;
      s.mCurrentTime = now;
      testhost::OwnedWorld world;
      Rendered r;
      r.err = hosted.dispatcher.Render(now, &world);
      // The pixels are copied out before the world is released, as they belong to it.
      r.pixels = particletest::ReadPixels(world.World());
      world.Release();
      r.params = gLast;
      // This relies on a default record having amount 0, so a frame without a captured record
      // counts as not drawn.
      r.drew = gLast.mBubbleAmount != 0.0f;
      out.push_back(std::move(r));
    }
    hosted.Finish();
  }
  // The registry is shared by the whole process, so leaving Watched in it would change what later
  // tests build.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  return out;
}

// Each call sets up a new host and filter, so two calls share no filter state. RenderTimes returns
// one entry per time, which makes front() valid.
Rendered RenderAt(int32_t now, const Setting& set, int32_t localStep = kStep) {
  return RenderTimes({now}, set, localStep).front();
}

using particletest::Covered;
using particletest::SameBits;

// Changes nothing, so the frame uses the sliders' defaults.
void Plain(HostedFilter&) {}

TEST_F(BubblesObsoleteFilterTest, TheRecordIsTheLegacyModelsWithFixedSeedAndNoSpreads) {
  // Time 3000 at a scale of 3000 is one second into the layer.
  const Rendered r = RenderAt(kScale, [](HostedFilter& h) {
    h.SetSlider(kBubbleSizeID, 3);
    h.SetSlider(kWobbleAmplitudeID, 20);
    h.SetSlider(kBubbleAmountID, 40);
  });
  ASSERT_EQ(r.err, 0);
  ASSERT_TRUE(r.drew);
  const BubblesParams& p = r.params;
  EXPECT_TRUE(p.mLegacyMotion);
  EXPECT_EQ(p.mBubbleAmount, 40.0f);
  // The radius is eight times the size slider: 3 x 8 = 24.
  EXPECT_EQ(p.mBubbleRadius, 24.0f);
  EXPECT_EQ(p.mWobbleAmplitude, 20.0f);
  for (float spread : {p.mSizeSpread, p.mAmplitudeSpread, p.mFrequencySpread, p.mSpeedSpread, p.mDirectionSpread})
    EXPECT_EQ(spread, 0.0f);
  EXPECT_EQ(p.mDriftAngle, 0.0f);
  EXPECT_EQ(p.mDeflectorForce, 0.0f);
  EXPECT_EQ(p.mDeflectorRadius, 0.0f);
  EXPECT_EQ(p.mReflectionSource, 0);
  EXPECT_EQ(p.mPinStrength, 0.0f);
  EXPECT_FALSE(p.mInvertReflection);
  EXPECT_EQ(p.mRandomSeed, 1024);
  EXPECT_EQ(p.mOpacity, 1.0f);
  EXPECT_EQ(p.mShading, 1.0f);
  EXPECT_EQ(p.mChooserMap, nullptr);
  EXPECT_FALSE(p.mModifySize);
  EXPECT_FALSE(p.mModifyWobble);
  EXPECT_EQ(p.mReflectionType, BubblesFilterNS::kReflectInverse);
  EXPECT_EQ(p.mReflectionAmount, -1.0f);
  // The popup sets both the type and the sign of the amount: item 0 gives -1, item 1 gives +1.
  const Rendered world = RenderAt(kScale, [](HostedFilter& h) { h.SetPopup(kReflectionTypeID, 1); });
  EXPECT_EQ(world.params.mReflectionType, BubblesFilterNS::kReflectWorld);
  EXPECT_EQ(world.params.mReflectionAmount, 1.0f);
}

TEST_F(BubblesObsoleteFilterTest, ShadingTypeSplitsIntoShadingAndTransparency) {
  using BubblesFilterNS::kShadeNone, BubblesFilterNS::kShadeLighten, BubblesFilterNS::kShadeDarken;
  using BubblesFilterNS::kTransparencyFlat;
  struct Case {
    unsigned item;
    int32_t shading, transparency;
    float diffuse, specular;  // the light's factors against "None"
  };
  // The light's own values are not spelled out here; the "None" render gives the base, and each
  // case is checked as a multiple of it.
  const Rendered none = RenderAt(kScale, Plain);
  ASSERT_TRUE(none.drew);
  // The two fade items keep the shading at none and change the transparency map and the light
  // instead. "Fade Inwards", for example, must give 1.9 times the base diffuse and 1.8 times the
  // base specular.
  for (const Case& c : {Case{kNone, kShadeNone, kTransparencyFlat, 1, 1}, Case{kLighten, kShadeLighten, kTransparencyFlat, 1, 1},
                        Case{kDarken, kShadeDarken, kTransparencyFlat, 1, 1},
                        Case{kFadeInwards, kShadeNone, BubblesFilterNS::kFadeIn, 1.9f, 1.8f},
                        Case{kFadeOutwards, kShadeNone, BubblesFilterNS::kFadeOut, 1.3f, 1.3f}}) {
    SCOPED_TRACE(c.item);
    const Rendered r = RenderAt(kScale, [&](HostedFilter& h) { h.SetPopup(kShadingTypeID, int(c.item)); });
    ASSERT_TRUE(r.drew);
    EXPECT_EQ(r.params.mShadingType, c.shading);
    EXPECT_EQ(r.params.mTransparencyMap, c.transparency);
    EXPECT_EQ(r.params.mShading, 1.0f);
    EXPECT_FLOAT_EQ(r.params.mLight.mDiffuse, none.params.mLight.mDiffuse * c.diffuse);
    EXPECT_FLOAT_EQ(r.params.mLight.mSpecular, none.params.mLight.mSpecular * c.specular);
  }
  // Out-of-range items fall back to no shading on a flat alpha.
  BubblesParams p;
  SplitShadingType(9, p);
  EXPECT_EQ(p.mShadingType, kShadeNone);
  EXPECT_EQ(p.mTransparencyMap, kTransparencyFlat);
}

TEST_F(BubblesObsoleteFilterTest, DriftRisesByTheIntegratedSpeed) {
  // "Drift Speed" 1 at 30 fps: 128 units up at 1 s; the wobble phase by its frequency.
  const Rendered r = RenderAt(kScale, [](HostedFilter& h) { h.SetSlider(kWobbleFrequencyID, 0.5); });
  // Distance is negative when bubbles rise, as y grows downwards. The phase is 2 pi x 0.5 x 1 s =
  // pi.
  EXPECT_NEAR(r.params.mDriftDistance, -128.0, 1e-3);
  EXPECT_NEAR(r.params.mWobblePhase, 3.14159265, 1e-5);
  const Rendered faster = RenderAt(kScale, [](HostedFilter& h) { h.SetSlider(kDriftSpeedID, -2.5); });
  // A negative speed sinks: -2.5 x -128 = +320.
  EXPECT_NEAR(faster.params.mDriftDistance, 320.0, 1e-3);
  // At time 0 nothing has been integrated, so the distance is exactly 0 although the default speed
  // is 1.
  EXPECT_EQ(RenderAt(0, Plain).params.mDriftDistance, 0.0f);
}

// On screen each bubble rises by the field's 128 units times its depth factor F = 2 / (1 + 2 t3),
// wrapped round the field of twice the frame's height (96 units here), and it does not move
// sideways.
TEST_F(BubblesObsoleteFilterTest, OnScreenTheRiseIsScaledByDepth) {
  // Wobble would add its own sideways shift and break the x comparison, so it is off. The legacy
  // model places one bubble per unit of amount, so 40 also fixes the count.
  auto still = [](HostedFilter& h) {
    h.SetSlider(kWobbleAmplitudeID, 0);
    h.SetSlider(kBubbleAmountID, 40);
  };
  const Rendered start = RenderAt(0, still), second = RenderAt(kScale, still);
  ASSERT_TRUE(start.drew && second.drew);
  ASSERT_NEAR(second.params.mDriftDistance, -128.0, 1e-3);
  // Both fields replay the generator from the same seed, so the nth bubble of one is the nth
  // bubble of the other and the two can be read in step.
  BubblesFilterNS::BubbleField before(start.params, kW, kH), after(second.params, kW, kH);
  const double fieldH = 2.0 * kH / double(second.params.mScaleY);
  BubblesFilterNS::PlacedBubble b0, b1;
  int bubbles = 0;
  while (before.Next(b0)) {
    ASSERT_TRUE(after.Next(b1));
    ++bubbles;
    // The third draw sets the depth. If it differed, the pair would not be the same bubble and the
    // rise could not be compared.
    ASSERT_EQ(b0.draws[2], b1.draws[2]);
    const double depth = 2.0 / (1.0 + 2.0 * double(b0.draws[2]));
    EXPECT_FLOAT_EQ(b1.x, b0.x) << bubbles;
    // The rise in field units, less the 128 units, is a whole number of field heights.
    const double turns = ((double(b1.y) - double(b0.y)) / depth + 128.0) / fieldH;
    EXPECT_NEAR(turns, std::round(turns), 1e-4) << bubbles;
    // Wrapped positions lie within 96 units, so their difference is between -96 and 96. Adding 128
    // and dividing by 96 gives 0.33 to 2.33, which leaves 1 or 2 whole turns. A bubble that ends
    // 32 units higher has made (-32 + 128) / 96 = 1 turn.
    EXPECT_LE(std::abs(std::round(turns)), 2.0) << bubbles;
  }
  EXPECT_EQ(bubbles, 40);
}

TEST_F(BubblesObsoleteFilterTest, AFrameIsTheSameWhateverWasRenderedBefore) {
  // The first and last frames share a time, with a later frame and a jump back to 0 between them,
  // so state carried from frame to frame would show up as a difference.
  const std::vector<Rendered> r = RenderTimes({kScale, 2 * kScale, 0, kScale}, [](HostedFilter& h) {
    h.SetSlider(kWobbleAmplitudeID, 30);
    h.SetSlider(kBubbleAmountID, 60);
  });
  ASSERT_EQ(r.size(), 4u);
  // Two empty frames would also be equal, so the frame must show something first.
  EXPECT_GT(Covered(r[0]), 0);
  EXPECT_TRUE(SameBits(r[0], r[3]));
  EXPECT_FALSE(SameBits(r[0], r[1])) << "the bubbles move";
  // The same time in a new filter must match too, which rules out dependence on the object's age.
  EXPECT_TRUE(SameBits(RenderAt(kScale, [](HostedFilter& h) {
                         h.SetSlider(kWobbleAmplitudeID, 30);
                         h.SetSlider(kBubbleAmountID, 60);
                       }),
                       r[0]));
}

TEST_F(BubblesObsoleteFilterTest, BubblesLieOnTransparencyWithNoMix) {
  // The seed's mix of 100 % has no control here: nothing of the layer comes back.
  const Rendered r = RenderAt(kScale, [](HostedFilter& h) {
    // Few bubbles of the smallest size leave gaps, which the upper bound below needs.
    h.SetSlider(kBubbleAmountID, 20);
    h.SetSlider(kBubbleSizeID, 1);
  });
  ASSERT_EQ(r.err, 0);
  const int covered = Covered(r);
  EXPECT_GT(covered, 0);
  EXPECT_LT(covered, kW * kH);
  for (const Pix& p : r.pixels)
    if (p.alpha == 0) ASSERT_TRUE(p.red == 0 && p.green == 0 && p.blue == 0);
}

TEST_F(BubblesObsoleteFilterTest, NothingToDrawLeavesTheOutputTransparent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Setting cases[] = {
      [](HostedFilter& h) { h.SetSlider(kBubbleAmountID, 0); },
      [nan](HostedFilter& h) { h.SetSlider(kBubbleAmountID, nan); },
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Rendered r = RenderAt(kScale, cases[i]);
    EXPECT_EQ(r.err, 0);
    // NaN compares unequal to 0, so a NaN amount reaching the record would make drew true. The
    // check therefore requires the record to hold a plain 0.
    EXPECT_FALSE(r.drew);
    EXPECT_EQ(Covered(r), 0);
  }
  // A zero local time step: the integration has no step, nothing is drawn.
  const Rendered still = RenderAt(kScale, Plain, 0);
  EXPECT_EQ(still.err, 0);
  EXPECT_FALSE(still.drew);
  EXPECT_EQ(Covered(still), 0);
}

TEST_F(BubblesObsoleteFilterTest, DamagedSlidersDoNotFailTheRender) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double v : {nan, inf, -inf, 1e30}) {
    SCOPED_TRACE(v);
    const Rendered r = RenderAt(kScale, [v](HostedFilter& h) {
      // The amount is left at its default so that there are still bubbles to place with the
      // damaged values. All four sliders take the value at once.
      for (uint32_t id : {kDriftSpeedID, kWobbleAmplitudeID, kWobbleFrequencyID, kBubbleSizeID}) h.SetSlider(id, v);
    });
    // Only the error code is checked; what such a frame looks like is left open.
    EXPECT_EQ(r.err, 0);
  }
}

TEST_F(BubblesObsoleteFilterTest, OneAndSixteenWorkersGiveTheSameBits) {
  const Setting set = [](HostedFilter& h) {
    h.SetSlider(kBubbleAmountID, 80);
    h.SetPopup(kShadingTypeID, int(kFadeInwards));
  };
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    // The setting captures high by reference, which holds because both renders finish within the
    // same pass of the loop.
    auto quality = [&](HostedFilter& h) {
      h.effect.Settings().mQuality = high ? PF_Quality_HI : PF_Quality_LO;
      set(h);
    };
    // The count is set before RenderAt so that the whole run, setup included, uses it.
    MPSetProcessorsForTesting(1);
    const Rendered one = RenderAt(kScale, quality);
    MPSetProcessorsForTesting(16);
    const Rendered sixteen = RenderAt(kScale, quality);
    // Resetting to 0 keeps the sixteen workers from carrying over into later tests.
    MPSetProcessorsForTesting(0);
    EXPECT_GT(Covered(one), 0);
    EXPECT_TRUE(SameBits(one, sixteen));
  }
}

}  // namespace
