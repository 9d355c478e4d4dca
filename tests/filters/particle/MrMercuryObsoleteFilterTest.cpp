// The earlier "KRV Vo. Zizevid" (305) through the test host: its 95 rows and their
// descriptions, the frame's answers and the old storage numbers, the supervision, the birth
// table its render hands the renderer (read back through the inspection hook), the fixed
// light, the drops against the renderer run on the same table, the roads without births,
// damaged times and values, the stop questions and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/particle/mrmercury/MrMercuryObsoleteFilter.h"
#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/PixWorld.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

using namespace MrMercuryFilterObsNS;
namespace cur = MrMercuryFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class MrMercuryObsoleteFilterTest : public filtertest::FilterHostTest {};

TEST_F(MrMercuryObsoleteFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 95u);
  using Row = particletest::OwnRowText;
  const Row rows[] = {
      {0x0, "", 0, nullptr},
      {0x840013, "KRV Vo. Zizevid", 0, nullptr},
      {0x7B0001, "Radius X", 2, nullptr},
      {0x7B0002, "Radius Y", 2, nullptr},
      {0x7B0003, "Radius Scale", 1, nullptr},
      {0x7B0004, "Producer", 2, nullptr},
      {0x7B0006, "Direction", 1, nullptr},
      {0x7B0007, "Velocity", 2, nullptr},
      {0x7B0008, "Birth Rate", 2, nullptr},
      {0x7B0009, "Longevity (secs)", 2, nullptr},
      {0x7B0015, "Prestart (secs)", 2, nullptr},
      {0x7B000A, "Gravity", 2, nullptr},
      {0x7B000B, "Resistance", 3, nullptr},
      {0x7B000C, "Extra", 2, nullptr},
      {0x7B000D, "Animation System", 14,
       "Explosive|Fractal Explosive|Twirl|Twirly|Vortex|Fire|(-|Direction|Direction Normalized|Bidirectional|"
       "Bidirectional Normalized|(-|Jet|Jet Sideways"},
      {0x7B000E, "Blob Influence", 1, nullptr},
      {0x7B0014, "Blob Displacement", 1, nullptr},
      {0x7B000F, "Influence Map", 5, "Go out|Come in|Come in&out|Go out sharp|Constant"},
      {0x7B0010, "Blob Birth Size", 2, nullptr},
      {0x7B0011, "Blob Death Size", 2, nullptr},
      {0x7B0016, "Growth Rate", 2, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
      {0x840014, "Apply PixelChooser", 0, nullptr},
      {0x84001A, "Base Blob Height", 0, ""},
      {0x840017, "Clip Height", 0, ""},
      {0x840018, "Modify Lighting", 0, ""},
      {0x840019, "Modify Displacement", 0, ""},
      {0x840015, "", 0, nullptr},
  };
  particletest::ExpectOwnRows(table, rows);
  const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(false);
  ASSERT_EQ(shared.size(), 67u);
  particletest::ExpectSharedRows(table, 28, shared);
}

TEST_F(MrMercuryObsoleteFilterTest, DescriptionsAreTheSameOnBothHosts) {
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map, bool) {
    using Ranged = particletest::RangedRow;
    const distorttest::Range angle{-35999, 35999}, dial{-360, 360};
    const Ranged ranged[] = {
        {0x7B0001, kParamTypeSlider, {0, 1024}, {0, 100}, {0, 100}, 5},
        {0x7B0002, kParamTypeSlider, {0, 1024}, {0, 100}, {0, 100}, 5},
        {0x7B0003, kParamTypeSlider, {0, 1000}, {0, 500}, {0, 500}, 100},
        {0x7B0004, kParamTypePoint, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x7B0005, kParamTypePointVertical, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x7B0006, kParamTypeAngle, angle, dial, dial, 360},
        {0x7B0007, kParamTypeSlider, {-1024, 1024}, {0, 5}, {0, 5}, 1},
        {0x7B0008, kParamTypeSlider, {0, 1024}, {0, 5}, {0, 5}, 1},
        {0x7B0009, kParamTypeSlider, {0, 3000}, {0, 12}, {0, 12}, 2},
        {0x7B0015, kParamTypeSlider, {-3000, 3000}, {0, 12}, {0, 12}, 0},
        {0x7B000A, kParamTypeSlider, {-1024, 1024}, {-2, 2}, {-2, 2}, 1},
        {0x7B000B, kParamTypeSlider, {0, 1024}, {0, 5}, {0, 5}, 0},
        {0x7B000C, kParamTypeSlider, {-1024, 1024}, {-5, 5}, {-5, 5}, 1},
        {0x7B000E, 39, {0, 1}, {0, 1}, {0, 1}, 1},
        {0x7B0014, kParamTypeSlider, {-10000, 10000}, {-300, 300}, {-300, 300}, 100},
        {0x7B0010, kParamTypeSlider, {0, 1024}, {0, 2}, {0, 2}, 0.125f},
        {0x7B0011, kParamTypeSlider, {0, 1024}, {0, 2}, {0, 2}, 0.75f},
        {0x7B0016, kParamTypeSlider, {-1000, 1000}, {-100, 100}, {-100, 100}, 0},
        {0x7A001A, kParamTypeSlider, {-1000, 1000}, {0, 100}, {0, 100}, 0},
        {0x7A001B, kParamTypeSlider, {-1000, 1000}, {0, 100}, {0, 100}, 0},
        {0x7A011C, kParamTypeAngle, angle, dial, dial, 0},
        // The light group without controls: its own surface terms.
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 40},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
    };
    particletest::ExpectRanged(map, ranged, false);
    particletest::ExpectRanged(map, ranged, true);
    EXPECT_FLOAT_EQ(map.Find(0x84000F)->mDefaultValue.Float(), 0.0125f);
    using Word = particletest::WordRow;
    const Word words[] = {
        {0x7B000D, kParamTypePopup, 0},    {0x7B000F, kParamTypePopup, 2},    {0x840014, 23, 0},
        {0x84001A, kParamTypeCheckbox, 1}, {0x840017, kParamTypeCheckbox, 1}, {0x840018, kParamTypeCheckbox, 1},
        {0x840019, kParamTypeCheckbox, 1}, {0x840015, 24, 0},                 {0x7A0018, kParamTypeCheckbox, 0},
        {0x7A0020, kParamTypeCheckbox, 0}, {0x7A0019, kParamTypeCheckbox, 0}, {0x7A0031, kParamTypeCheckbox, 0},
        {0x7A0016, kParamTypePopup, 0},    {0x7A0017, kParamTypePopup, 0},    {0x7A0117, kParamTypePopup, 0},
        {0x7A0118, 23, 0},                 {0x7A0119, kParamTypePopup, 0},    {0x7A011A, 22, 0},
        {0x7A011B, kParamTypeCheckbox, 1}, {0x7A011D, kParamTypePopup, 0},    {0x7A011E, 24, 0},
        {0x84002F, 63, 0},
    };
    particletest::ExpectWords(map, words);
    EXPECT_FALSE(map.Find(0x84002E).has_value()) << "no overlay checkbox";
  });
}

// Every description is entered only where the map has none: what another construction left
// stays, the path group included.
TEST_F(MrMercuryObsoleteFilterTest, DescriptionsAreAddedOnlyWhereMissing) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  const uint32_t ids[] = {cur::kRadiusXID, cur::kPrestartID, 0x7B0005, cur::kDirectionID, 0x7A0018, 0x7A011C};
  for (uint32_t id : ids) map.Replace(id, other);
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  for (uint32_t id : ids) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

TEST_F(MrMercuryObsoleteFilterTest, FrameAnswersAndTheOldStorageNumbers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Controls 1 to 19 keep the numbers of old projects; 20 on their identifiers.
  const uint32_t stored[] = {0x840013, 1, 2, 0x7B0003, 3, 4, 5, 6, 7, 0x7B0015,
                             8,        9, 10, 11,      12, 0x7B0014, 13, 14, 15};
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(n).uu.id), stored[n - 1]) << n;
  EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(20).uu.id), 0x7B0016u);
  EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(21).uu.id), 0x74u);
  EXPECT_NE(hosted.Declared(cur::kAnimationSystemID).flags & PF_ParamFlag_SUPERVISE, 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    // Each question prints the flags line.
    testing::internal::CaptureStdout();
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x200006));
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x200006));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TVQ_GLOBAL_SETUP_FLAGS  2097158  2097152\nTVQ_GLOBAL_SETUP_FLAGS  2097158  2097152\n");
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0));
    EXPECT_STREQ(shell.GetFilterName(), "KRV Vo. Zizevid");
    EXPECT_EQ(shell.GetNumberOfParams(), 95);
    EXPECT_EQ(shell.MapControlID(0), 0);
    EXPECT_EQ(shell.MapControlID(95), 0);
    EXPECT_EQ(shell.MapControlIDForHostStorage(4), 0x7B0003);
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_EQ(shell.GetParamSliderFactor(0x7B0010), 100.0f);
  });
  // "Apply" lists two items, yet item 2 still drives the light's position.
  for (int item : {0, 1, 2}) {
    SCOPED_TRACE(item);
    // Past the popup's items the host takes the value only as a raw record.
    PF_ParamDef apply = hosted.Declared(AEMotionTrackerFilter::kApplyID);
    apply.u.pd.value = item + 1;
    hosted.effect.Params().SetRecord(hosted.IndexOf(AEMotionTrackerFilter::kApplyID), apply);
    filtertest::InCall(hosted, [item](FilterShell& shell) {
      auto& tracked = dynamic_cast<AEMotionTrackerFilter&>(shell);
      std::string text;
      EXPECT_EQ(tracked.BuildDynamicPopupString(text, int(AEMotionTrackerFilter::kApplyID)), 2);
      EXPECT_EQ(text, "None|PixelChooser");
      const uint32_t driven[] = {0, 0x610005, 0x840006};
      EXPECT_EQ(uint32_t(tracked.GetMTApplyParam(0)), driven[item]);
    });
  }
  hosted.Finish();

  char about[256] = {}, currentAbout[256] = {};
  {
    SetCurrentParamDesciption(kFilterID, true, true);
    MrMercuryFilter filter;
    EXPECT_EQ(filter.About(about), 0);
  }
  {
    SetCurrentParamDesciption(cur::kFilterID, true, true);
    cur::MrMercuryFilter current;
    current.About(currentAbout);
  }
  EXPECT_EQ(std::string(about), std::string("Obsolete ") + currentAbout);
}

TEST_F(MrMercuryObsoleteFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  struct Case {
    int item;
    const char *direction, *gravity, *extra;  // null extra: greyed out
  };
  const Case cases[] = {
      {5, "Rotation Speed", "Rise", "Oscillation"},   {0, "Direction", "Gravity", nullptr},
      {2, "Twirl Amount", "Gravity", "Deceleration"}, {4, "Rotation Speed", "Vortex Width", "Deceleration"},
      {8, "Direction", "Gravity", "Nozzle Width"},    {13, "Direction", "Gravity", "Turbulence"},
      {11, "Direction", "Gravity", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    stylizetest::ChangePopup(hosted, cur::kAnimationSystemID, c.item);
    EXPECT_STREQ(hosted.Declared(cur::kDirectionID).name, c.direction);
    EXPECT_STREQ(hosted.Declared(cur::kGravityID).name, c.gravity);
    EXPECT_EQ(hosted.Enabled(cur::kExtraID), c.extra != nullptr);
    if (c.extra != nullptr) {
      EXPECT_STREQ(hosted.Declared(cur::kExtraID).name, c.extra);
    }
  }
  const uint32_t options[] = {0x840014, 0x84001A, 0x840017, 0x840018, 0x840019, 0x840015};
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : options) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- the render, watched through the inspection hook ----

struct Seen {
  int calls = 0;
  std::vector<cur::MrMercuryBirthRecord> records;
  int64_t rows = 0;
  cur::MrMercuryRIPInfo info;
  FX_Time time;
  float lifeSteps = 0;
  std::vector<Pix> reference;  // MrMercuryRenderer run by the test on the same table
  int64_t checksBefore = 0;    // the host's stop checks until the births were written
};
Seen gSeen;
testhost::AbortScript* gAbort = nullptr;

class WatchedMercury : public MrMercuryFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    mSource = &source;
    return MrMercuryFilter::Render(source, dest);
  }

 protected:
  void InspectBirths(const cur::BirthTable& table, const cur::MrMercuryRIPInfo& info, const FX_Time& time,
                     float lifeSteps) override {
    Seen& s = gSeen;
    ++s.calls;
    s.rows = table.rows;
    const auto* r = reinterpret_cast<const cur::MrMercuryBirthRecord*>(table.words.get());
    if (r != nullptr) s.records.assign(r, r + table.rows);
    s.info = info;
    s.time = time;
    s.lifeSteps = lifeSteps;
    if (gAbort != nullptr) s.checksBefore = gAbort->Checks();
    // The renderer on the same table and settings, one emitter.
    PixWorld out(mSource->GetWidth(), mSource->GetHeight());
    cur::MrMercuryRIPInfo copy = info;
    FX_Time t = time;
    {
      cur::MrMercuryRenderer renderer(GetHost(), KeyFrameForRender(), this, table.words.get(), *mSource, out, copy, t,
                                      lifeSteps, 1);
      renderer.Process();
    }
    s.reference.clear();
    for (int y = 0; y < out.GetHeight(); ++y) {
      const PixLine line = out.Line(y);
      s.reference.insert(s.reference.end(), line.pixels, line.pixels + line.width);
    }
  }

 private:
  const PixWorld* mSource = nullptr;
};
FilterShell* CreateWatched() { return new WatchedMercury(); }

using particletest::Covered;
using particletest::Rendered;
using particletest::SameBits;

using particletest::Stage;

Rendered RenderWith(const Stage& stage, const Setting& set) {
  gSeen = Seen{};
  return particletest::RenderWatched(kFilterID, &CreateWatched, stage, set, gAbort);
}

bool Written(float word) { return word != cur::kUnwrittenWord; }

// The buffer's own diagonal sizes the drops; at half resolution the host hands half the
// buffer, and radii, gravity and velocity halve with it (no downsample factor on top).
TEST_F(MrMercuryObsoleteFilterTest, TheBirthTableMeasuresTheBuffer) {
  Stage full;
  full.width = 1920;
  full.height = 1080;
  ASSERT_EQ(RenderWith(full, [](HostedFilter&) {}).err, 0);
  ASSERT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.rows, 60);
  EXPECT_FLOAT_EQ(gSeen.lifeSteps, 60.0f);
  const double diagonal = std::sqrt(1920.0 * 1920.0 + 1080.0 * 1080.0);
  const cur::MrMercuryBirthRecord& r = gSeen.records[0];
  EXPECT_EQ(r.invalid, 0);
  EXPECT_NEAR(r.radiusX, 5 * diagonal / 200, 1e-3);
  EXPECT_NEAR(r.radiusY, 5 * diagonal / 200, 1e-3);
  EXPECT_NEAR(r.velocity, 0.25 * diagonal / 30, 1e-3);
  EXPECT_NEAR(r.gravity, diagonal / 6000, 1e-5);
  EXPECT_EQ(r.birthCount, 16.0f);
  // "Direction" 360: a whole turn of 512.
  EXPECT_FLOAT_EQ(r.direction, -512.0f);
  EXPECT_FLOAT_EQ(r.x, 960.0f);
  EXPECT_FLOAT_EQ(r.y, 540.0f);
  EXPECT_EQ(r.style, 1);
  EXPECT_EQ(r.influenceMap, 3);
  // "Blob Influence" 1 unscaled.
  EXPECT_FLOAT_EQ(r.influence, 1.0f);
  EXPECT_FLOAT_EQ(r.birthSize, 0.125f);
  EXPECT_FLOAT_EQ(r.previousX, 960.0f);
  EXPECT_FALSE(Written(r.olderX));
  EXPECT_NE(gSeen.records[59].invalid, 0);
  EXPECT_TRUE(gSeen.info.compatibilityShading);
  EXPECT_FLOAT_EQ(gSeen.info.refraction, 1.0f * 0.25f * 960.0f);
  EXPECT_FLOAT_EQ(gSeen.time.frameRatio, 1.0f);
  EXPECT_EQ(gSeen.time.currentTime, 3000);

  Stage half = full;
  half.width = 960;
  half.height = 540;
  half.downsample = {1, 2};
  ASSERT_EQ(RenderWith(half, [](HostedFilter&) {}).err, 0);
  const cur::MrMercuryBirthRecord& h = gSeen.records[0];
  EXPECT_NEAR(h.radiusX, 5 * diagonal / 400, 1e-3);
  EXPECT_NEAR(h.velocity, 0.25 * diagonal / 60, 1e-3);
  EXPECT_NEAR(h.gravity, diagonal / 12000, 1e-5);
  EXPECT_EQ(h.birthCount, 16.0f);
  EXPECT_FLOAT_EQ(gSeen.info.scaleX, 0.5f);
  // The refraction is measured in full-resolution pixels.
  EXPECT_FLOAT_EQ(gSeen.info.refraction, 0.25f * 480.0f / 0.5f);
}

// Values an old project stored under the old numbers reach the births; the light is the same
// fixed one whatever the project holds.
TEST_F(MrMercuryObsoleteFilterTest, StoredValuesReachTheBirthsAndTheLightIsFixed) {
  ASSERT_EQ(RenderWith(Stage{},
                       [](HostedFilter& h) {
                         testhost::ParamStore& p = h.effect.Params();
                         ASSERT_EQ(p.Declared(2).uu.id, 1);
                         p.SetFixed(2, 10);  // stored as 1: "Radius X"
                         p.SetFixed(11, -2);  // stored as 8: "Gravity"
                         p.SetPopup(14, 13);  // stored as 11: "Animation System" Jet
                         p.SetFixed(15, 0.5);  // stored as 12: "Blob Influence"
                         p.SetPopup(17, 5);  // stored as 13: "Influence Map" Constant
                         p.SetFixed(19, 1.5);  // stored as 15: "Blob Death Size"
                         p.SetFixed(4, 50);  // own identifier: "Radius Scale"
                       })
                .err,
            0);
  ASSERT_EQ(gSeen.calls, 1);
  const double diagonal = std::sqrt(64.0 * 64.0 + 48.0 * 48.0);
  const cur::MrMercuryBirthRecord& r = gSeen.records[0];
  EXPECT_NEAR(r.radiusX, 10 * diagonal / 200 * 0.5, 1e-4);
  EXPECT_NEAR(r.radiusY, 5 * diagonal / 200 * 0.5, 1e-4);
  EXPECT_NEAR(r.gravity, -2 * diagonal / 6000, 1e-6);
  EXPECT_EQ(r.style, 13);
  EXPECT_EQ(r.styleFlags, cur::kStyleFollowsEmitter);
  EXPECT_FLOAT_EQ(r.influence, 0.5f);
  EXPECT_EQ(r.influenceMap, 5);
  EXPECT_FLOAT_EQ(r.deathSize, 1.5f);
  const Vector3 v = gSeen.info.light.mLightVector;
  EXPECT_EQ(v.x, -0.48507127f);
  EXPECT_EQ(v.y, -0.48507127f);
  EXPECT_EQ(v.z, 0.72760689f);
  // The vector is (-2, -2, 3) / sqrt(17).
  EXPECT_NEAR(v.x, -2 / std::sqrt(17.0), 1e-7);
  EXPECT_NEAR(v.z, 3 / std::sqrt(17.0), 1e-7);
  EXPECT_FLOAT_EQ(gSeen.info.light.mAmbient, 0.10f);
  EXPECT_FLOAT_EQ(gSeen.info.light.mDiffuse, 0.40f);
  EXPECT_FLOAT_EQ(gSeen.info.light.mSpecular, 0.50f);
}

// The filter's drops are the renderer's on the same table, shaded in the compatibility way.
TEST_F(MrMercuryObsoleteFilterTest, TheDropsAreTheRenderersOnTheSameTable) {
  const Setting settings[] = {
      [](HostedFilter&) {},
      [](HostedFilter& h) {
        h.SetPopup(cur::kAnimationSystemID, 12);
        h.effect.Params().SetPoint(h.IndexOf(cur::kProducerID), 10, 10, 0);
        h.effect.Params().SetPoint(h.IndexOf(cur::kProducerID), 50, 40, 3000);
        h.effect.Settings().mQuality = PF_Quality_HI;
      },
      [](HostedFilter& h) { particletest::ChooseRectangle(h, 32, 48); },
  };
  for (size_t i = 0; i < std::size(settings); ++i) {
    SCOPED_TRACE(i);
    const Rendered r = RenderWith(Stage{}, settings[i]);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(gSeen.calls, 1);
    EXPECT_GT(Covered(r), 50);
    ASSERT_EQ(gSeen.reference.size(), r.pixels.size());
    EXPECT_EQ(0, std::memcmp(gSeen.reference.data(), r.pixels.data(), r.pixels.size() * sizeof(Pix)));
  }
}

// "Direction" 360 draws what 0 draws where it is an angle (to within the sine table's one
// step that truncating a negative angle toward zero may shift it), and other drops where it
// is a rate.
TEST_F(MrMercuryObsoleteFilterTest, DirectionAtAWholeTurn) {
  struct Case {
    int item;
    bool angle;
  };
  for (const Case c : {Case{0, true}, Case{7, true}, Case{9, true}, Case{12, true}, Case{2, false}, Case{3, false},
                       Case{4, false}, Case{5, false}}) {
    SCOPED_TRACE(c.item);
    auto with = [&](double direction) {
      return RenderWith(Stage{}, [&](HostedFilter& h) {
        h.SetPopup(cur::kAnimationSystemID, c.item);
        h.SetSlider(cur::kDirectionID, direction);
        h.SetSlider(cur::kVelocityID, 3);
      });
    };
    const Rendered whole = with(360), none = with(0);
    ASSERT_EQ(whole.err, 0);
    ASSERT_GT(Covered(whole), 20);
    // The mean change of coverage over the covered pixels.
    double change = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
      change += std::abs(double(whole.pixels[i].alpha) - double(none.pixels[i].alpha));
    change /= double(BuildTraits::kWhite) * Covered(whole);
    if (c.angle) {
      EXPECT_LT(change, 0.01);
    } else {
      EXPECT_GT(change, 0.1);
    }
  }
}

// Without births ("Longevity (secs)" 0, time 0, a step or a scale of 0) the layer is drawn only
// with "Base Blob Height" and an active chooser; otherwise the render returns 0 before the
// renderer, the output as the shell cleared it.
TEST_F(MrMercuryObsoleteFilterTest, NothingToDrawUnlessTheChooserLiftsTheBase) {
  Stage at0;
  at0.time = 0;
  Stage noStep;
  noStep.step = 0;
  Stage noScale;
  noScale.timeScale = 0;
  const Setting noLife = [](HostedFilter& h) { h.SetSlider(cur::kLongevityID, 0); };
  const Setting none = [](HostedFilter&) {};
  struct Case {
    Stage stage;
    Setting set;
  };
  for (const Case& c : {Case{Stage{}, noLife}, Case{at0, none}, Case{noStep, none}, Case{noScale, none}}) {
    const Rendered bare = RenderWith(c.stage, c.set);
    // (The test host refuses parameter reads at a time scale of 0.)
    EXPECT_TRUE(bare.err == 0 || (c.stage.timeScale == 0 && bare.err == PF_Err_BAD_CALLBACK_PARAM)) << bare.err;
    EXPECT_EQ(gSeen.calls, 0);
    for (const Pix& p : bare.pixels) ASSERT_TRUE(particletest::Transparent(p));
    if (c.stage.timeScale == 0) continue;
    const Rendered based = RenderWith(c.stage, [&](HostedFilter& h) {
      c.set(h);
      particletest::ChooseRectangle(h, 32, 48);
    });
    ASSERT_EQ(based.err, 0);
    EXPECT_EQ(gSeen.calls, 1);
    EXPECT_TRUE(gSeen.info.skipBlobs);
    EXPECT_GT(Covered(based), 0);
    const Rendered off = RenderWith(c.stage, [&](HostedFilter& h) {
      c.set(h);
      particletest::ChooseRectangle(h, 32, 48);
      h.SetCheckbox(cur::kBaseBlobHeightID, false);
    });
    EXPECT_EQ(off.err, 0);
    EXPECT_EQ(gSeen.calls, 0);
  }
}

TEST_F(MrMercuryObsoleteFilterTest, DamagedTimesAndValues) {
  // A time scale of 2^30: a long life passes 2^31 - 1 words and is out of memory before
  // anything is allocated; a short one renders.
  Stage dense;
  dense.timeScale = 1u << 30;
  dense.step = 100;
  dense.time = 1 << 30;
  const Rendered huge = RenderWith(dense, [](HostedFilter& h) { h.SetSlider(cur::kLongevityID, 3000); });
  EXPECT_EQ(huge.err, PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(gSeen.calls, 0);
  dense.time = 300;
  const Rendered brief = RenderWith(dense, [](HostedFilter& h) { h.SetSlider(cur::kLongevityID, 0.001); });
  EXPECT_EQ(brief.err, 0);
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_GT(gSeen.rows, 10000);
  EXPECT_LT(gSeen.rows, 11000);
  // Wild values of the own sliders render without a fault (the sanitizer build checks the
  // conversions).
  const double wild[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e30};
  for (double v : wild)
    for (int item : {0, 1, 2, 5, 12}) {
      SCOPED_TRACE(testing::Message() << v << " " << item);
      const Rendered r = RenderWith(Stage{}, [&](HostedFilter& h) {
        h.SetPopup(cur::kAnimationSystemID, item);
        h.effect.Settings().mQuality = PF_Quality_HI;
        for (uint32_t id : {cur::kRadiusXID, cur::kVelocityID, cur::kGravityID, cur::kExtraID, cur::kDirectionID,
                            cur::kResistanceID, cur::kBlobBirthSizeID, cur::kGrowthRateID, cur::kBlobDisplacementID})
          h.effect.Params().SetFixed(h.IndexOf(id), v, 1500);
      });
      EXPECT_EQ(r.err, 0);
    }
  for (double v : wild) {
    SCOPED_TRACE(v);
    const Rendered r = RenderWith(Stage{}, [&](HostedFilter& h) {
      h.SetSlider(cur::kLongevityID, v);
      h.SetSlider(cur::kPrestartID, v);
    });
    EXPECT_TRUE(r.err == 0 || r.err == PF_Err_OUT_OF_MEMORY) << r.err;
  }
}

// The birth rows ask the host for a stop every 1024 rows: 3000 s at 30 frames a second is
// 90 000 rows, 87 questions; a stop at the first of them ends the render before any drawing.
TEST_F(MrMercuryObsoleteFilterTest, TheBirthRowsAskForAStop) {
  auto noBirths = [](HostedFilter& h) { h.SetSlider(cur::kBirthRateID, 0); };
  auto longLife = [](HostedFilter& h) {
    h.SetSlider(cur::kLongevityID, 3000);
    h.SetSlider(cur::kBirthRateID, 0);
  };
  ASSERT_EQ(RenderWith(Stage{}, noBirths).err, 0);
  const int64_t shortLife = gSeen.checksBefore;
  ASSERT_EQ(RenderWith(Stage{}, longLife).err, 0);
  EXPECT_EQ(gSeen.rows, 90000);
  EXPECT_EQ(gSeen.checksBefore - shortLife, 87);
  const Rendered stopped = RenderWith(Stage{}, [&](HostedFilter& h) {
    longLife(h);
    h.host.Abort().AtCall(shortLife + 1);
  });
  EXPECT_EQ(stopped.err, PF_Interrupt_CANCEL);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(Covered(stopped), 0);
}

TEST_F(MrMercuryObsoleteFilterTest, OneAndSixteenWorkersGiveTheSameBits) {
  const Setting jet = [](HostedFilter& h) {
    h.SetPopup(cur::kAnimationSystemID, 12);
    h.effect.Params().SetPoint(h.IndexOf(cur::kProducerID), 10, 10, 0);
    h.effect.Params().SetPoint(h.IndexOf(cur::kProducerID), 50, 40, 3000);
  };
  for (int quality : {PF_Quality_LO, PF_Quality_HI}) {
    SCOPED_TRACE(quality);
    auto render = [&](unsigned workers) {
      MPSetProcessorsForTesting(workers);
      const Rendered r = RenderWith(Stage{}, [&](HostedFilter& h) {
        h.effect.Settings().mQuality = quality;
        jet(h);
      });
      MPSetProcessorsForTesting(0);
      return r;
    };
    const Rendered one = render(1), many = render(16);
    ASSERT_EQ(one.err, 0);
    EXPECT_GT(Covered(one), 50);
    EXPECT_TRUE(SameBits(one, many));
  }
}

}  // namespace
