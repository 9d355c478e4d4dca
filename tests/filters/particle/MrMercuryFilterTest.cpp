// "KRV Vo. Zizevid" through the test host: its 121 rows and their descriptions on both
// describing hosts, the frame's answers, the supervision, the birth table the render hands its
// renderer (read back through the inspection hook), the roads without births, the damaged
// times, sizes and tables, the mask emitters, the chooser map, the stop, and the worker count.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "pixelops/floatmap/Float32Map.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"

using namespace MrMercuryFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class MrMercuryFilterTest : public filtertest::FilterHostTest {};

using particletest::OwnRowText;
const OwnRowText kRows[] = {
    {0x0, "", 0, nullptr},
    {0x840013, "KRV Vo. Zizevid", 0, nullptr},
    {0x84002E, "Show Overlay Controls", 0, "", 0x2},
    {0x7B0001, "Radius X", 2, nullptr},
    {0x7B0002, "Radius Y", 2, nullptr},
    {0x7B0003, "Radius Scale", 1, nullptr},
    {0x7A0117, "Path Type", 2, "Producer|AE Mask"},
    {0x7B0004, "Producer", 2, nullptr},
    {0x7A0118, "AE Mask", 0, nullptr},
    {0x7A0119, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"},
    {0x7A011A, "Single Path", 0, nullptr},
    {0x7A011C, "Position", 2, nullptr},
    {0x7A011D, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"},
    {0x7A011E, "", 0, nullptr},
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
    {0x84002F, "Use Host Lights", 0, ""},
    {0x840001, "Light/Shadow On", 0, ""},
    {0x840002, "Light Geometry", 0, nullptr},
    {0x840003, "Light Type", 2, "Distant|Point"},
    {0x840004, "Elevation", 0, nullptr},
    {0x840005, "Direction", 0, nullptr},
    {0x840006, "Position", 0, nullptr},
    {0x840008, "", 0, nullptr},
    {0x840009, "Light Properties", 0, nullptr},
    {0x84000A, "Light Intensity", 0, nullptr},
    {0x84000B, "Light Color", 1, nullptr},
    {0x84000C, "Ambient", 0, nullptr},
    {0x84000D, "Diffuse", 0, nullptr},
    {0x84000E, "Specular", 0, nullptr},
    {0x84000F, "Specular Spread", 0, nullptr},
    {0x840010, "Metallic", 0, nullptr},
    {0x840011, "Noise", 1, nullptr},
    {0x840012, "", 0, nullptr},
    {0x74, "Mix with Original", 1, nullptr},
    {0x840014, "Apply PixelChooser", 0, nullptr},
    {0x84001A, "Base Blob Height", 0, ""},
    {0x840017, "Clip Height", 0, ""},
    {0x840018, "Modify Lighting", 0, ""},
    {0x840019, "Modify Displacement", 0, ""},
    {0x840015, "", 0, nullptr},
};

TEST_F(MrMercuryFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 121u);
  ASSERT_EQ(std::size(kRows), 54u);
  particletest::ExpectOwnRows(table, kRows);
  const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(false);
  ASSERT_EQ(shared.size(), 67u);
  particletest::ExpectSharedRows(table, 54, shared);
}

TEST_F(MrMercuryFilterTest, DescriptionsInBothSliderRanges) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell& shell, const ParamDescription& map,
                                                   bool limited) {
    using Ranged = particletest::RangedRow;
    const Range angle{-35999, 35999}, dial{-360, 360};
    const Ranged ranged[] = {
        {0x7B0001, kParamTypeSlider, {0, 1024}, {0, 100}, {0, 200}, 5},
        {0x7B0002, kParamTypeSlider, {0, 1024}, {0, 100}, {0, 200}, 5},
        {0x7B0003, kParamTypeSlider, {0, 1000}, {0, 500}, {0, 1000}, 100},
        {0x7B0004, kParamTypePoint, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x7B0005, kParamTypePointVertical, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x7A011C, kParamTypeAngle, angle, dial, dial, 0},
        {0x7B0006, kParamTypeAngle, angle, dial, dial, 0},
        {0x7B0007, kParamTypeSlider, {-1024, 1024}, {0, 5}, {-10, 10}, 1},
        {0x7B0008, kParamTypeSlider, {0, 1024}, {0, 5}, {0, 50}, 1},
        {0x7B0009, kParamTypeSlider, {0, 3000}, {0, 12}, {0, 20}, 2},
        {0x7B0015, kParamTypeSlider, {-3000, 3000}, {0, 12}, {-20, 20}, 0},
        {0x7B000A, kParamTypeSlider, {-1024, 1024}, {-2, 2}, {-10, 10}, 1},
        {0x7B000B, kParamTypeSlider, {0, 1024}, {0, 5}, {0, 50}, 0},
        {0x7B000C, kParamTypeSlider, {-1024, 1024}, {-5, 5}, {-50, 50}, 1},
        {0x7B000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x7B0014, kParamTypeSlider, {-10000, 10000}, {-300, 300}, {-300, 300}, 100},
        {0x7B0010, kParamTypeSlider, {0, 1024}, {0, 2}, {0, 10}, 0.12f},
        {0x7B0011, kParamTypeSlider, {0, 1024}, {0, 2}, {0, 10}, 0.75f},
        {0x7B0016, kParamTypeSlider, {-1000, 1000}, {-100, 100}, {-200, 200}, 0},
        {0x7A001A, kParamTypeSlider, {-1000, 1000}, {0, 100}, {0, 100}, 0},
        {0x7A001B, kParamTypeSlider, {-1000, 1000}, {0, 100}, {0, 100}, 0},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 70},
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    particletest::ExpectRanged(map, ranged, limited);
    using Word = particletest::WordRow;
    const Word words[] = {
        {0x84002E, kParamTypeCheckbox, 1}, {0x7A0117, kParamTypePopup, 0},    {0x7A0118, 23, 0},
        {0x7A0119, kParamTypePopup, 0},    {0x7A011A, 22, 0},                 {0x7A011D, kParamTypePopup, 0},
        {0x7A011E, 24, 0},                 {0x7B000D, kParamTypePopup, 0},    {0x7B000F, kParamTypePopup, 2},
        {0x840014, 23, 0},                 {0x84001A, kParamTypeCheckbox, 1}, {0x840017, kParamTypeCheckbox, 1},
        {0x840018, kParamTypeCheckbox, 1}, {0x840019, kParamTypeCheckbox, 1}, {0x840015, 24, 0},
        {0x7A011B, kParamTypeCheckbox, 1}, {0x7A0018, kParamTypeCheckbox, 0}, {0x7A0020, kParamTypeCheckbox, 0},
        {0x7A0019, kParamTypeCheckbox, 0}, {0x7A0031, kParamTypeCheckbox, 0}, {0x7A0016, kParamTypePopup, 0},
        {0x7A0017, kParamTypePopup, 0},
    };
    particletest::ExpectWords(map, words);
    // "Path Type" and the "AE Mask" group need After Effects 7; nothing else.
    for (uint32_t id : {0x7A0117u, 0x7A0118u, 0x7A0119u, 0x7A011Au, 0x7A011Du, 0x7A011Cu, 0x7A011Eu})
      EXPECT_NE(map.Find(id)->mParamHostFlags & 0x20u, 0u) << std::hex << id;
    for (uint32_t id : {0x7B0004u, 0x7A011Bu}) EXPECT_EQ(map.Find(id)->mParamHostFlags & 0x20u, 0u) << std::hex << id;
    EXPECT_EQ(map.mValuesLimitedToSliderRange.load() != 0, limited);
    // The Beat Reactor is described, yet drives nothing.
    EXPECT_FALSE(shell.HasAudioReactor());
    EXPECT_TRUE(map.Find(0x7B0005).has_value());
  });
}

// The identifiers the filter always writes are written again at every construction; the
// others keep what the map held.
TEST_F(MrMercuryFilterTest, AssignedDescriptionsReplaceKeptOnesStay) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  for (uint32_t id : {kRadiusXID, kPrestartID, 0x7B0005u, kVelocityID, kGrowthRateID, 0x7A0016u}) map.Replace(id, other);
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(map.Find(kRadiusXID)->mMaxFloat, 1024.0f);
  EXPECT_EQ(map.Find(kPrestartID)->mMaxFloat, 3000.0f);
  EXPECT_EQ(map.Find(0x7B0005)->mParameterType, kParamTypePointVertical);
  for (uint32_t id : {kVelocityID, kGrowthRateID, 0x7A0016u}) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

// Before After Effects 7 "Path Type" and the "AE Mask" group are not declared: "Path Type"
// reads its default and the "Producer" is the emitter.
TEST_F(MrMercuryFilterTest, HostsBeforeAfterEffects7EmitFromTheProducer) {
  HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(6, 5));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {0x7A0117u, 0x7A0118u, 0x7A0119u, 0x7A011Au, 0x7A011Cu, 0x7A011Du, 0x7A011Eu})
    EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  EXPECT_TRUE(hosted.Has(kProducerID));
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetOption(kPathTypeID), 0u); });
  hosted.Finish();
}

TEST_F(MrMercuryFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
    EXPECT_EQ(shell.GetFilterNameStringID(), 176);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_EQ(shell.MapControlID(121), 0);
    EXPECT_EQ(shell.MapControlID(22), 0x7B000D);
    EXPECT_EQ(shell.GetParamSliderFactor(0x7B0010), 100.0f);
    EXPECT_EQ(shell.GetParamSliderFactor(0x7B0011), 100.0f);
    EXPECT_EQ(shell.GetParamSliderFactor(0x7B0001), 1.0f);
  });
  EXPECT_NE(hosted.Declared(kAnimationSystemID).flags & PF_ParamFlag_SUPERVISE, 0);
  EXPECT_NE(hosted.Declared(lightgroup::kLightTypeID).flags & PF_ParamFlag_SUPERVISE, 0);
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position|Producer",
                                   {0, 0x610005, 0x840006, 0x7B0004});
}

TEST_F(MrMercuryFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (int path : {0, 1})
    for (int choose : {0, 2}) {
      SCOPED_TRACE(testing::Message() << path << " " << choose);
      hosted.SetPopup(kChoosePathID, choose);
      stylizetest::ChangePopup(hosted, kPathTypeID, path);
      EXPECT_EQ(hosted.Enabled(kProducerID), path == 0);
      for (uint32_t id : {kMaskGroupID, kChoosePathID, kPositionID, kPathDirectionID, kMaskGroupEndID})
        EXPECT_EQ(hosted.Enabled(id), path == 1) << std::hex << id;
      EXPECT_EQ(hosted.Enabled(kSinglePathID), path == 1 && choose == 2);
    }
  EXPECT_STREQ(hosted.Declared(kPathDirectionID).name, "Direction");
  struct Case {
    int item;
    const char *direction, *gravity, *extra;  // null extra: greyed out
  };
  const Case cases[] = {
      {0, "Direction", "Gravity", nullptr},         {1, "Direction", "Gravity", "Turbulence"},
      {2, "Twirl Amount", "Gravity", "Deceleration"}, {3, "Twirl Amount", "Gravity", "Deceleration"},
      {4, "Rotation Speed", "Vortex Width", "Deceleration"}, {5, "Rotation Speed", "Rise", "Oscillation"},
      {7, "Direction", "Gravity", "Nozzle Width"},  {10, "Direction", "Gravity", "Nozzle Width"},
      {12, "Direction", "Gravity", "Turbulence"},   {13, "Direction", "Gravity", "Turbulence"},
      // A separator leaves the labels and greys "Extra".
      {6, "Direction", "Gravity", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    stylizetest::ChangePopup(hosted, kAnimationSystemID, c.item);
    EXPECT_STREQ(hosted.Declared(kDirectionID).name, c.direction);
    EXPECT_STREQ(hosted.Declared(kGravityID).name, c.gravity);
    EXPECT_EQ(hosted.Enabled(kExtraID), c.extra != nullptr);
    if (c.extra != nullptr) {
      EXPECT_STREQ(hosted.Declared(kExtraID).name, c.extra);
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
  std::vector<MrMercuryBirthRecord> records;
  int64_t rows = 0;
  int32_t emitters = 0;
  MrMercuryRIPInfo info;
  FX_Time time;
  float lifeSteps = 0;
  std::vector<float> weights;  // the chooser map, row-major, when there is one
  int64_t checksBefore = 0;    // the host's stop checks until the births were written
};
Seen gSeen;
std::atomic<bool>* gStopFlag = nullptr;
std::atomic<bool> gStopOnInspect{false};
testhost::AbortScript* gAbort = nullptr;

class WatchedMercury : public MrMercuryFilter {
 protected:
  void InspectBirths(const BirthTable& table, const MrMercuryRIPInfo& info, const FX_Time& time,
                     float lifeSteps) override {
    Seen& s = gSeen;
    ++s.calls;
    s.rows = table.rows;
    s.emitters = table.emitters;
    const auto* r = reinterpret_cast<const MrMercuryBirthRecord*>(table.words.get());
    if (r != nullptr) s.records.assign(r, r + table.rows * table.emitters);
    s.info = info;
    s.time = time;
    s.lifeSteps = lifeSteps;
    s.weights.clear();
    if (info.chooserMap != nullptr)
      for (int y = 0; y < info.chooserMap->Rows(); ++y)
        for (int x = 0; x < info.chooserMap->Columns(); ++x) s.weights.push_back(info.chooserMap->At(y, x));
    if (gStopOnInspect && gStopFlag != nullptr) gStopFlag->store(true);
    if (gAbort != nullptr) s.checksBefore = gAbort->Checks();
  }
};
FilterShell* CreateWatched() { return new WatchedMercury(); }

using particletest::Stage;
using particletest::Rendered;

// One render of the watched filter; the source a smooth picture of the stage's size.
Rendered RenderWith(const Stage& stage, const Setting& set) {
  gSeen = Seen{};
  return particletest::RenderWatched(kFilterID, &CreateWatched, stage, set, gAbort);
}

bool Written(float word) { return word != kUnwrittenWord; }
// An integer word of a record read as the float the table was filled with.
bool Written(const int32_t& word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return Written(f);
}
using particletest::Covered;

TEST_F(MrMercuryFilterTest, TheBirthTableAtTheDefaults) {
  Stage full;
  full.width = 1920;
  full.height = 1080;
  ASSERT_EQ(RenderWith(full, [](HostedFilter&) {}).err, 0);
  ASSERT_EQ(gSeen.calls, 1);
  // Two seconds at 30 frames a second: rows k = 1..59 of 60.
  EXPECT_EQ(gSeen.rows, 60);
  EXPECT_EQ(gSeen.emitters, 1);
  EXPECT_FLOAT_EQ(gSeen.lifeSteps, 60.0f);
  const MrMercuryBirthRecord& r = gSeen.records[0];
  EXPECT_EQ(r.invalid, 0);
  EXPECT_NEAR(r.radiusX, 55.0727, 1e-3);
  EXPECT_NEAR(r.radiusY, 55.0727, 1e-3);
  EXPECT_NEAR(r.velocity, 18.3576, 1e-3);
  EXPECT_NEAR(r.gravity, 0.367151, 1e-5);
  EXPECT_EQ(r.birthCount, 16.0f);
  EXPECT_EQ(r.direction, 0.0f);
  EXPECT_TRUE(std::signbit(r.direction));
  EXPECT_FLOAT_EQ(r.x, 960.0f);
  EXPECT_FLOAT_EQ(r.y, 540.0f);
  EXPECT_EQ(r.style, 1);
  EXPECT_EQ(r.styleFlags, 0);
  EXPECT_EQ(r.influenceMap, 3);
  EXPECT_FLOAT_EQ(r.influence, 1.0f);
  EXPECT_NEAR(r.birthSize, 0.12f, 1e-4);
  EXPECT_NEAR(r.deathSize, 0.75f, 1e-4);
  EXPECT_EQ(r.resistance, 0.0f);
  EXPECT_FLOAT_EQ(r.extra, 1.0f);
  // High quality reads the previous position (the Producer stands still); the older one and the
  // previous direction only for the jets and the direction styles.
  EXPECT_FLOAT_EQ(r.previousX, 960.0f);
  EXPECT_FALSE(Written(r.olderX));
  EXPECT_FALSE(Written(r.previousDirection));
  EXPECT_FALSE(Written(r.unused));
  EXPECT_FLOAT_EQ(gSeen.info.refraction, 240.0f);
  EXPECT_EQ(gSeen.info.highQuality, 1);
  EXPECT_EQ(gSeen.info.chooserMap, nullptr);
  EXPECT_FALSE(gSeen.info.skipBlobs);
  EXPECT_EQ(gSeen.time.currentTime, 3000);
  EXPECT_EQ(gSeen.time.frameTime, 3000);
  EXPECT_EQ(gSeen.time.timeStep, 100);
  EXPECT_FLOAT_EQ(gSeen.time.frameRatio, 1.0f);
  // The last row (k = 60) is never written.
  EXPECT_NE(gSeen.records[59].invalid, 0);

  // Half resolution (the host hands a layer of half the size) halves the radii, the gravity
  // and the velocity; the counts stay.
  Stage half = full;
  half.width = 960;
  half.height = 540;
  half.downsample = {1, 2};
  ASSERT_EQ(RenderWith(half, [](HostedFilter&) {}).err, 0);
  const MrMercuryBirthRecord& h = gSeen.records[0];
  EXPECT_NEAR(h.radiusX, 55.0727 / 2, 1e-3);
  EXPECT_NEAR(h.radiusY, 55.0727 / 2, 1e-3);
  EXPECT_NEAR(h.velocity, 18.3576 / 2, 1e-3);
  EXPECT_NEAR(h.gravity, 0.367151 / 2, 1e-5);
  EXPECT_EQ(h.birthCount, 16.0f);
  EXPECT_FLOAT_EQ(gSeen.info.refraction, 240.0f);
  EXPECT_FLOAT_EQ(gSeen.info.scaleX, 0.5f);
}

TEST_F(MrMercuryFilterTest, RowsFollowTheLifeAndTheBirthTimes) {
  // "Longevity (secs)" 1 at 1 s: rows k = 1..29 of 30, born at 3000 - 100 k; a "Birth Rate"
  // keyed from 0 at 0 s to 3 at 1 s shows the time each row was read at.
  const Stage stage;
  ASSERT_EQ(RenderWith(stage,
                       [](HostedFilter& h) {
                         h.SetSlider(kLongevityID, 1);
                         h.effect.Params().SetFixed(h.IndexOf(kBirthRateID), 0, 0);
                         h.effect.Params().SetFixed(h.IndexOf(kBirthRateID), 3, 3000);
                       })
                .err,
            0);
  ASSERT_EQ(gSeen.rows, 30);
  for (int k = 1; k <= 29; ++k) {
    SCOPED_TRACE(k);
    const MrMercuryBirthRecord& r = gSeen.records[size_t(k - 1)];
    EXPECT_EQ(r.invalid, 0);
    EXPECT_NEAR(r.birthCount, 16.0 * 3.0 * (3000 - 100 * k) / 3000.0, 1e-3);
  }
  EXPECT_NE(gSeen.records[29].invalid, 0);
  EXPECT_FALSE(Written(gSeen.records[29].birthCount));

  // "Prestart (secs)" 2 at time 0: now is 6000 and the rows are born before it.
  Stage start;
  start.time = 0;
  ASSERT_EQ(RenderWith(start, [](HostedFilter& h) { h.SetSlider(kPrestartID, 2); }).err, 0);
  EXPECT_EQ(gSeen.time.currentTime, 6000);
  EXPECT_EQ(gSeen.time.prestartTime, 6000);
  EXPECT_EQ(gSeen.records[0].invalid, 0);

  // At time 0 without prestart nothing is born: no renderer, nothing drawn.
  const Rendered none = RenderWith(start, [](HostedFilter&) {});
  EXPECT_EQ(none.err, 0);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(Covered(none), 0);
  // A life of one step or less writes no row; births at or before time 0 are invalid.
  ASSERT_EQ(RenderWith(stage, [](HostedFilter& h) { h.SetSlider(kLongevityID, 1.0 / 30); }).err, 0);
  EXPECT_LE(gSeen.rows, 1);
  for (const MrMercuryBirthRecord& r : gSeen.records) EXPECT_FALSE(Written(r.birthCount));
  Stage early;
  early.time = 200;
  ASSERT_EQ(RenderWith(early, [](HostedFilter&) {}).err, 0);
  EXPECT_EQ(gSeen.records[0].invalid, 0);  // born at 100
  EXPECT_EQ(gSeen.records[1].invalid, 1);  // born at 0
  EXPECT_FALSE(Written(gSeen.records[1].birthCount));
  // "Birth Rate" 0 makes the rows invalid.
  ASSERT_EQ(RenderWith(stage, [](HostedFilter& h) { h.SetSlider(kBirthRateID, 0); }).err, 0);
  EXPECT_EQ(gSeen.records[0].invalid, 1);
}

TEST_F(MrMercuryFilterTest, StylesAskForWhatTheyUse) {
  const Stage stage;
  struct Case {
    int item;  // 0-based
    int quality;
    int32_t flags;
    bool previous, older, direction;
  };
  const Case cases[] = {
      {0, PF_Quality_LO, 0, false, false, false},    {12, PF_Quality_LO, 1, true, false, false},
      {12, PF_Quality_HI, 1, true, true, false},     {7, PF_Quality_LO, 2, false, false, false},
      {7, PF_Quality_HI, 2, true, false, true},      {1, PF_Quality_HI, 0x40, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " " << c.quality);
    ASSERT_EQ(RenderWith(stage,
                         [&](HostedFilter& h) {
                           h.SetPopup(kAnimationSystemID, c.item);
                           h.effect.Settings().mQuality = c.quality;
                           h.SetSlider(kDirectionID, 90);
                         })
                  .err,
              0);
    const MrMercuryBirthRecord& r = gSeen.records[0];
    EXPECT_EQ(r.style, c.item + 1);
    EXPECT_EQ(r.styleFlags, c.flags);
    EXPECT_EQ(Written(r.previousX), c.previous);
    EXPECT_EQ(Written(r.olderX), c.older);
    EXPECT_EQ(Written(r.previousDirection), c.direction);
    if (c.direction) {
      EXPECT_FLOAT_EQ(r.previousDirection, -128.0f);
    }
    EXPECT_FLOAT_EQ(r.direction, -128.0f);
  }
  EXPECT_EQ(StyleFlagsOf(0), 0);
  EXPECT_EQ(StyleFlagsOf(15), 0);
  EXPECT_EQ(StyleFlagsOf(255), 0);
  EXPECT_EQ(StyleFlagsOf(-3), 0);
}

void ThreeMasks(HostedFilter& h, int choose) {
  particletest::AddThreeMasks(h);
  h.SetPopup(kPathTypeID, 1);
  h.SetPopup(kChoosePathID, choose);
}

TEST_F(MrMercuryFilterTest, MaskPathsAreTheEmitters) {
  const Stage stage;
  const Rendered separate = RenderWith(stage, [](HostedFilter& h) { ThreeMasks(h, 0); });
  ASSERT_EQ(separate.err, 0);
  ASSERT_EQ(gSeen.emitters, 3);
  EXPECT_GT(Covered(separate), 0);
  for (int64_t row = 0; row < 5; ++row) {
    const MrMercuryBirthRecord* r = &gSeen.records[size_t(row * 3)];
    EXPECT_EQ(r[0].invalid, 0);
    for (int e = 1; e < 3; ++e) {
      SCOPED_TRACE(e);
      EXPECT_FALSE(Written(r[e].invalid));
      EXPECT_FALSE(Written(r[e].style));
      EXPECT_FALSE(Written(r[e].influenceMap));
      EXPECT_FALSE(Written(r[e].styleFlags));
      EXPECT_EQ(r[e].birthCount, 16.0f);
    }
    // Each emitter sits on its own mask.
    EXPECT_LE(r[0].y, 14.5f);
    EXPECT_GE(r[2].y, 21.5f);
  }
  ASSERT_EQ(RenderWith(stage, [](HostedFilter& h) { ThreeMasks(h, 1); }).err, 0);
  EXPECT_EQ(gSeen.emitters, 1);
  // No mask: nothing drawn, no renderer.
  const Rendered none = RenderWith(stage, [](HostedFilter& h) { h.SetPopup(kPathTypeID, 1); });
  EXPECT_EQ(none.err, 0);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(Covered(none), 0);
  // A failing mask suite returns its status with nothing drawn (and everything freed: the
  // host checks its leaks).
  const Rendered failed = RenderWith(stage, [](HostedFilter& h) {
    h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {40, 4}, {40, 30}}, false)).mErrors.mSegments =
        PF_Err_BAD_CALLBACK_PARAM;
    h.SetPopup(kPathTypeID, 1);
  });
  EXPECT_EQ(failed.err, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(Covered(failed), 0);
}

// The chooser over the left half of the 64 × 48 layer.
void ChooseLeftHalf(HostedFilter& h) { particletest::ChooseRectangle(h, 32, 48); }

TEST_F(MrMercuryFilterTest, TheChooserMapIsAFractionAndItsFlagsNeedIt) {
  const Stage stage;
  ASSERT_EQ(RenderWith(stage, [](HostedFilter&) {}).err, 0);
  EXPECT_EQ(gSeen.info.chooserMap, nullptr);
  EXPECT_FALSE(gSeen.info.clipHeight || gSeen.info.baseBlobHeight || gSeen.info.modifyLighting ||
               gSeen.info.modifyDisplacement);
  ASSERT_EQ(RenderWith(stage, ChooseLeftHalf).err, 0);
  ASSERT_EQ(gSeen.weights.size(), size_t(64 * 48));
  EXPECT_TRUE(gSeen.info.clipHeight && gSeen.info.baseBlobHeight && gSeen.info.modifyLighting &&
              gSeen.info.modifyDisplacement);
  // A full weight reads 1 in every build, blurred toward 0 across the edge.
  EXPECT_NEAR(gSeen.weights[size_t(24 * 64 + 2)], 1.0f, 1e-3);
  EXPECT_NEAR(gSeen.weights[size_t(24 * 64 + 61)], 0.0f, 1e-3);
  const float edge = gSeen.weights[size_t(24 * 64 + 32)];
  EXPECT_GT(edge, 0.05f);
  EXPECT_LT(edge, 0.95f);

  // No births with "Base Blob Height" and a chooser: the base height alone is drawn where
  // nothing is chosen; without it nothing.
  Stage start;
  start.time = 0;
  const Rendered based = RenderWith(start, ChooseLeftHalf);
  ASSERT_EQ(based.err, 0);
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_TRUE(gSeen.info.skipBlobs);
  EXPECT_GT(Covered(based), 0);
  const Rendered bare = RenderWith(start, [](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kBaseBlobHeightID, false);
  });
  EXPECT_EQ(bare.err, 0);
  EXPECT_EQ(gSeen.calls, 0);
}

TEST_F(MrMercuryFilterTest, DamagedTimesSizesAndValues) {
  // A step or a scale of 0 means no births; nothing divides by them. (The test host refuses
  // parameter reads at a time scale of 0; that refusal is what the render returns then.)
  for (auto [scale, step] : {std::pair<uint32_t, int32_t>{0, 100}, {3000, 0}}) {
    Stage s;
    s.timeScale = scale;
    s.step = step;
    const Rendered r = RenderWith(s, [](HostedFilter&) {});
    EXPECT_TRUE(r.err == 0 || (scale == 0 && r.err == PF_Err_BAD_CALLBACK_PARAM)) << scale << " " << step << ": " << r.err;
    EXPECT_EQ(Covered(r), 0);
    EXPECT_EQ(gSeen.calls, 0);
  }
  for (int size : {0, 1}) {
    Stage s;
    s.width = s.height = size;
    EXPECT_EQ(RenderWith(s, [](HostedFilter&) {}).err, 0) << size;
  }
  // Wild key frames for the drop parameters render without a fault (the sanitizer build
  // checks the conversions).
  const double wild[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e30};
  for (double v : wild)
    for (int item : {0, 1, 2, 4, 5, 12}) {
      SCOPED_TRACE(testing::Message() << v << " " << item);
      const Rendered r = RenderWith(Stage{}, [&](HostedFilter& h) {
        h.SetPopup(kAnimationSystemID, item);
        for (uint32_t id : {kVelocityID, kGravityID, kExtraID, kDirectionID, kResistanceID, kBlobBirthSizeID,
                            kGrowthRateID})
          h.effect.Params().SetFixed(h.IndexOf(id), v, 1500);
      });
      EXPECT_EQ(r.err, 0);
    }
  // A table past 2^31 - 1 words is out of memory before anything is allocated: 3000 s at
  // 31 200 frames a second is 93.6 million rows of 23 words.
  Stage dense;
  dense.timeScale = 3120000;
  dense.step = 100;
  dense.time = 3120000;
  const Rendered huge = RenderWith(dense, [](HostedFilter& h) { h.SetSlider(kLongevityID, 3000); });
  EXPECT_EQ(huge.err, PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(gSeen.calls, 0);
}

// "Birth Rate" 1024 for 3000 s is about 1.5e9 attempts a job: a stop asked once the jobs
// have started ends the render as stopped.
TEST_F(MrMercuryFilterTest, AStopEndsAnEndlessRender) {
  Stage slow;
  slow.timeScale = 100;  // one frame a second: 3000 rows
  slow.step = 100;
  slow.time = 300000;
  std::atomic<bool> stop{false};
  gStopFlag = &stop;
  gStopOnInspect = true;
  MPSetProcessorsForTesting(4);
  const Rendered r = RenderWith(slow, [&](HostedFilter& h) {
    h.SetSlider(kBirthRateID, 1024);
    h.SetSlider(kLongevityID, 3000);
    h.host.Abort().WatchStop(&stop);
  });
  MPSetProcessorsForTesting(0);
  gStopOnInspect = false;
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(r.err, PF_Interrupt_CANCEL);
}

// The birth rows ask the host for a stop every 1024 rows: 3000 s at 30 frames a second is
// 90 000 rows, 87 questions; a stop at the first of them ends the render before any drawing.
TEST_F(MrMercuryFilterTest, TheBirthRowsAskForAStop) {
  const Stage stage;
  auto longLife = [](HostedFilter& h) {
    h.SetSlider(kLongevityID, 3000);
    h.SetSlider(kBirthRateID, 0);  // a row of no births reads one parameter
  };
  ASSERT_EQ(RenderWith(stage, [](HostedFilter& h) { h.SetSlider(kBirthRateID, 0); }).err, 0);
  const int64_t shortLife = gSeen.checksBefore;
  ASSERT_EQ(RenderWith(stage, longLife).err, 0);
  EXPECT_EQ(gSeen.rows, 90000);
  EXPECT_EQ(gSeen.checksBefore - shortLife, 87);
  const Rendered stopped = RenderWith(stage, [&](HostedFilter& h) {
    longLife(h);
    h.host.Abort().AtCall(shortLife + 1);
  });
  EXPECT_EQ(stopped.err, PF_Interrupt_CANCEL);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(Covered(stopped), 0);
}

// 1 and 16 workers give the same pixels, in both qualities, with light noise and host lights.
TEST_F(MrMercuryFilterTest, WorkerCountDoesNotChangeTheImage) {
  const Setting settings[] = {
      [](HostedFilter& h) { h.SetSlider(lightgroup::kNoiseID, 5); },
      [](HostedFilter& h) {
        h.SetPopup(kAnimationSystemID, 12);
        h.effect.Params().SetPoint(h.IndexOf(kProducerID), 10, 10, 0);
        h.effect.Params().SetPoint(h.IndexOf(kProducerID), 50, 40, 3000);
      },
      [](HostedFilter& h) {
        h.SetCheckbox(lightgroup::kUseHostLightsID, true);
        particletest::AddHostLight(h);
      },
  };
  for (int quality : {PF_Quality_LO, PF_Quality_HI})
    for (size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(testing::Message() << quality << " " << i);
      auto render = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        const Rendered r = RenderWith(Stage{}, [&](HostedFilter& h) {
          h.effect.Settings().mQuality = quality;
          settings[i](h);
        });
        MPSetProcessorsForTesting(0);
        return r;
      };
      const Rendered one = render(1), many = render(16);
      ASSERT_EQ(one.err, 0);
      EXPECT_GT(Covered(one), 50);
      ASSERT_EQ(one.pixels.size(), many.pixels.size());
      EXPECT_EQ(0, std::memcmp(one.pixels.data(), many.pixels.data(), one.pixels.size() * sizeof(Pix)));
    }
}

// "Mix with Original" 100 gives the source back; 0 leaves the drops over clear pixels.
TEST_F(MrMercuryFilterTest, MixWithOriginal) {
  const Rendered plain = RenderWith(Stage{}, [](HostedFilter&) {});
  const Rendered mixed = RenderWith(Stage{}, [](HostedFilter& h) { h.SetSlider(0x74, 100); });
  ASSERT_EQ(mixed.err, 0);
  EXPECT_LT(Covered(plain), int(plain.pixels.size()));
  for (const Pix& p : mixed.pixels) ASSERT_EQ(p.alpha, BuildTraits::kWhite);
}

}  // namespace
