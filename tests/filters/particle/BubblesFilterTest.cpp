// "KRV Daridar" through the test host: its 127 rows and their descriptions on both hosts, the
// frame's answers, descriptions kept where the map held them, the supervision, the record the
// render fills (the drift and phase integrated from time 0, the reflection, the pin, the host
// lights, the light's boost under the transparency maps), the early returns and the final mix,
// and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/bubbles/BubblesFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "testhost/Scene.h"

using namespace BubblesFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class BubblesFilterTest : public filtertest::FilterHostTest {};

// Null and empty text compare as the same string here, so a row whose items are `nullptr` matches
// a table entry holding "" and the other way round. The `std::string` results also make the
// comparison one of content, not of pointers.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The expected content of one table row. `items` is the popup's choices joined with "|", and for
// "Reflection Type" `number` 3 equals its three choices, while for most sliders it is a precision.
struct Row {
  uint32_t id;
  const char* name;
  int64_t number;
  const char* items;
  int64_t flags;
};
// The position in this list is the row's index in the table, so an inserted parameter shifts each
// check after it. The identifiers 0x8B0014 and 0x8B001B are skipped on purpose: they are the y
// partners of the points before them, have no row of their own here, and are looked up in the
// description map by `DescriptionsOnBothHosts`.
const Row kRows[] = {
    {0x0, "", 2, nullptr, 0x20},
    {0x1, "KRV Daridar", 2, nullptr, 0x20},
    {0x84002E, "Show Overlay Controls", 0, "", 0x02},
    {0x8B0001, "Bubble Amount", 2, nullptr, 0x20},
    {0x8B0002, "Bubble Size", 2, nullptr, 0x20},
    {0x8B0003, "Size Spread", 2, nullptr, 0x20},
    {0x8B0004, "Drift", 2, nullptr, 0x20},
    {0x8B0005, "Drift Speed", 2, nullptr, 0x20},
    {0x8B0006, "Speed Spread", 2, nullptr, 0x20},
    {0x8B0007, "Drift Direction", 2, nullptr, 0x20},
    {0x8B0008, "Direction Spread", 2, nullptr, 0x20},
    {0x8B0009, "", 2, nullptr, 0x20},
    {0x8B000A, "Wobble", 2, nullptr, 0x20},
    {0x8B000B, "Wobble Amplitude", 2, nullptr, 0x20},
    {0x8B000C, "Amplitude Spread", 2, nullptr, 0x20},
    {0x8B000D, "Wobble Frequency", 2, nullptr, 0x20},
    {0x8B000E, "Frequency Spread", 2, nullptr, 0x20},
    {0x8B000F, "", 2, nullptr, 0x20},
    {0x8B0010, "Deflector", 2, nullptr, 0x20},
    {0x8B0011, "Force", 2, nullptr, 0x20},
    {0x8B0012, "Radius", 2, nullptr, 0x20},
    {0x8B0013, "Position", 2, nullptr, 0x20},
    {0x8B0015, "", 2, nullptr, 0x20},
    {0x8B0016, "Reflection", 2, nullptr, 0x20},
    {0x8B0017, "Reflection Type", 3, "Inverse|World|Dynamic", 0x20},
    {0x8B0018, "Reflection Amount", 2, nullptr, 0x20},
    {0x8B0019, "Reflection Source", 2, "Floating|Pinned", 0x20},
    {0x8B001A, "Pin Position", 2, nullptr, 0x20},
    {0x8B001C, "Pin Strength", 2, nullptr, 0x20},
    {0x8B001D, "Invert Reflection", 2, "", 0x20},
    {0x8B001E, "", 2, nullptr, 0x20},
    {0x8B001F, "Transparency Map", 5, "Flat|Fade In|Fade In Sharper|Fade Out|Fade Out Softer", 0x20},
    {0x8B0020, "Bubble Opacity", 2, nullptr, 0x20},
    {0x84002F, "Use Host Lights", 2, "", 0x20},
    {0x8B0021, "Shading Type", 4, "None|Lighten|Darken|Standard", 0x20},
    {0x8B0022, "Shading", 2, nullptr, 0x20},
    {0x840002, "Light Geometry", 2, nullptr, 0x20},
    {0x840003, "Light Type", 2, "Distant|Point", 0x20},
    {0x840004, "Elevation", 2, nullptr, 0x20},
    {0x840005, "Direction", 2, nullptr, 0x20},
    {0x840006, "Position", 2, nullptr, 0x20},
    {0x840008, "", 2, nullptr, 0x20},
    {0x840009, "Light Properties", 2, nullptr, 0x20},
    {0x84000A, "Light Intensity", 2, nullptr, 0x20},
    {0x84000B, "Light Color", 1, nullptr, 0x20},
    {0x84000C, "Ambient", 2, nullptr, 0x20},
    {0x84000D, "Diffuse", 2, nullptr, 0x20},
    {0x84000E, "Specular", 2, nullptr, 0x20},
    {0x84000F, "Specular Spread", 2, nullptr, 0x20},
    {0x840010, "Metallic", 2, nullptr, 0x20},
    {0x840011, "Noise", 1, nullptr, 0x20},
    {0x840012, "", 2, nullptr, 0x20},
    {0x8B0023, "Random Seed", 0, nullptr, 0x20},
    {0x74, "Mix with Original", 1, nullptr, 0x20},
    {0x8B0024, "Apply PixelChooser", 2, nullptr, 0x20},
    {0x8B0025, "Mask Source", 2, "", 0x20},
    {0x8B0026, "Mask Result", 2, "", 0x20},
    {0x8B0027, "Modify Bubble Size", 2, "", 0x20},
    {0x8B0028, "Modify Wobble Amplitude", 2, "", 0x20},
    {0x8B0029, "", 2, nullptr, 0x20},
};

// Rows 60 to 126: the tracker's and the chooser's, identifier, flags and precision (or item
// count; -1 where the dynamic "Apply" popup sets it).
struct Shared {
  uint32_t id;
  // Here the flags come before the number, the reverse of `Row`, so entries can't be moved between
  // the two lists unchanged.
  int64_t flags, number;
};
// Entry i stands for table row 60 + i. The last one, 0x61001C at i = 66, is row 126, the same
// identifier `FrameAnswers` expects from `MapControlID(126)`.
const Shared kShared[] = {
    {0x400828, 0x20, 2}, {0x400015, 0x20, 2}, {0x400084, 0x42, 2}, {0x400085, 0x20, 2}, {0x400086, 0x20, 3},
    {0x400087, 0x02, 0}, {0x400045, 0x20, 2}, {0x40004E, 0x20, 2}, {0x400030, 0, 1},    {0x400031, 0, 1},
    {0x400032, 0, 2},    {0x400033, 0, 1},    {0x400046, 0x20, 2}, {0x400001, 0x20, 0}, {0x40082A, 0x20, 2},
    {0x40006C, 0x20, 7}, {0x40005D, 0x20, 2}, {0x40005F, 0x02, 0}, {0x400002, 0x20, 0}, {0x400805, 0x20, 5},
    {0x400806, 0x20, 9}, {0x400027, 0x02, 0}, {0x40002B, 0x02, 0}, {0x40000A, 0x04, 0}, {0x400059, 0x04, 0},
    {0x40082F, 0x20, -1}, {0x400006, 0x20, 3}, {0x400007, 0x20, 3}, {0x400048, 0x20, 4}, {0x400049, 0x20, 2},
    {0x40004D, 0x20, 1}, {0x400077, 0x20, 2}, {0x400079, 0x20, 6}, {0x40004F, 0, 1},    {0x400050, 0x20, 2},
    {0x400023, 0x20, 1}, {0x400829, 0x20, 2},
    {0x610021, 0x20, 5}, {0x610001, 0x20, 2}, {0x610002, 0x1389, 0}, {0x61001D, 0x20, 1}, {0x610003, 0, 2},
    {0x610023, 0x20, 2}, {0x610004, 0x20, 10}, {0x610005, 0x820, 2}, {0x610007, 0x820, 2}, {0x610009, 0x820, 1},
    {0x61000A, 0x820, 1}, {0x61001F, 0x820, 1}, {0x61000C, 0x820, 2}, {0x61000B, 0x820, 1}, {0x61000D, 0x20, 2},
    {0x61002F, 0x20, 2}, {0x61000E, 0x20, 2}, {0x61000F, 0, 2},     {0x610010, 0x20, 16}, {0x610011, 0x20, 2},
    {0x610012, 0x20, 3}, {0x610013, 0x20, 1}, {0x610014, 0x20, 1}, {0x610015, 0x20, 1}, {0x610016, 0x20, 2},
    {0x610017, 0x20, 1}, {0x610018, 0x20, 1}, {0x610019, 0x20, 2}, {0x61001A, 0x20, 2}, {0x61001C, 0x20, 2},
};

// The two lists meet without a gap: 60 entries of `kRows` and 67 of `kShared` make the 127 rows. A
// new parameter therefore needs an entry in the right list as well as new counts here and in
// `FrameAnswers`.
TEST_F(BubblesFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // The sizes are asserted, not merely expected, because the loops below index the table by
  // position and would read past its end if it were shorter.
  ASSERT_EQ(table.size(), 127u);
  ASSERT_EQ(std::size(kRows), 60u);
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(testing::Message() << i << " " << kRows[i].name);
    const AEParamInfo& row = table[i];
    EXPECT_EQ(row.mParamID, kRows[i].id);
    // Rows 0 and 1 are held to their identifiers alone; the name of row 1 gets its own check after
    // the loop. The number and flags `kRows` gives for these two are never compared.
    if (i >= 2) {
      EXPECT_EQ(Text(row.mName), kRows[i].name);
      EXPECT_EQ(row.mNumber, kRows[i].number);
      EXPECT_EQ(Text(row.mText), Text(kRows[i].items));
      EXPECT_EQ(row.mFlags, kRows[i].flags);
    }
  }
  EXPECT_EQ(Text(table[1].mName), "KRV Daridar");
  ASSERT_EQ(std::size(kShared), 67u);
  for (size_t i = 0; i < std::size(kShared); ++i) {
    const AEParamInfo& row = table[60 + i];
    SCOPED_TRACE(testing::Message() << (60 + i) << " " << std::hex << kShared[i].id);
    EXPECT_EQ(row.mParamID, kShared[i].id);
    EXPECT_EQ(row.mFlags, kShared[i].flags);
    // The -1 of the "Apply" popup, 0x40082F, skips the comparison, while an expected 0 is still a
    // real value and is compared.
    if (kShared[i].number >= 0) {
      EXPECT_EQ(row.mNumber, kShared[i].number);
    }
  }
}

// Each description is checked by identifier, so the order of the lists below doesn't matter,
// unlike in `TableRowByRow`.
TEST_F(BubblesFilterTest, DescriptionsOnBothHosts) {
  using distorttest::Range;
  // `limited` tells which host's map is being looked at. It changes which slider range is
  // expected; the valid range and the default must be the same on both.
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    struct Ranged {
      uint32_t id;
      uint8_t type;
      // `valid` is what the control accepts and `slider` the span its slider shows. "Bubble
      // Amount" accepts 0 to 5000 on both hosts, but shows 0 to 500 normally and 0 to 1000 where
      // `limited` is set.
      Range valid, slider, limitedSlider;
      float dephault;
    };
    // Shared by the rows that differ in nothing but their default: an angle accepts almost a
    // hundred turns each way while its dial shows one, and points are fractions of the layer, so
    // 0.5 is the middle.
    const Range angle{-35999, 35999}, dial{-360, 360}, pct{0, 100}, unit{0, 1};
    const Ranged ranged[] = {
        {0x8B0001, kParamTypeSlider, {0, 5000}, {0, 500}, {0, 1000}, 150},
        {0x8B0002, kParamTypeSlider, {1, 50}, {1, 10}, {1, 50}, 4},
        {0x8B0003, kParamTypeSlider, pct, pct, pct, 10},
        {0x8B0005, kParamTypeSlider, {-30, 30}, {0, 5}, {-5, 5}, 1},
        {0x8B0006, kParamTypeSlider, pct, pct, pct, 10},
        {0x8B0007, kParamTypeAngle, angle, dial, dial, 0},
        {0x8B0008, kParamTypeSlider, pct, pct, pct, 10},
        {0x8B000B, kParamTypeSlider, {0, 600}, {0, 50}, {0, 200}, 10},
        {0x8B000C, kParamTypeSlider, pct, pct, pct, 10},
        {0x8B000D, kParamTypeSlider, {0, 50}, {0, 4}, {0, 4}, 0.5f},
        {0x8B000E, kParamTypeSlider, pct, pct, pct, 10},
        {0x8B0011, kParamTypeSlider, {0, 500}, {0, 200}, {0, 500}, 0},
        {0x8B0012, kParamTypeSlider, {0, 200}, {0, 100}, {0, 100}, 25},
        {0x8B0013, kParamTypePoint, unit, unit, unit, 0.5f},
        {0x8B0018, kParamTypeSlider, {-500, 500}, {-100, 100}, {-500, 500}, 50},
        {0x8B001A, kParamTypePoint, unit, unit, unit, 0.5f},
        {0x8B001C, kParamTypeSlider, pct, pct, pct, 90},
        {0x8B0020, kParamTypeSlider, pct, pct, pct, 100},
        {0x8B0022, kParamTypeSlider, pct, pct, pct, 75},
        {0x8B0023, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 1024},
        {0x74, kParamTypeSlider, pct, pct, pct, 0},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 25},
        {0x84000C, kParamTypeSlider, pct, pct, pct, 10},
        {0x84000D, kParamTypeSlider, pct, pct, pct, 100},
        {0x84000E, kParamTypeSlider, pct, pct, pct, 50},
        {0x840011, kParamTypeSlider, {0, 1000}, {0, 100}, {0, 100}, 5},
    };
    for (const Ranged& r : ranged)
      distorttest::ExpectDescription(map, r.id, r.type, r.valid, limited ? r.limitedSlider : r.slider, r.dephault);
    // For parameters without a range, such as checkboxes, popups and group marks, the default is a
    // whole number and is compared as `word`.
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    // Types 23 and 24 come in pairs: 0x8B0004 "Drift" is matched by the unnamed 0x8B0009, and so
    // on to 0x8B0024 and 0x8B0029. For a popup the word is the item counted from zero, so 0x8B001F
    // with 1 starts at "Fade In". The last entry, 0x840001, has no row in `kRows` or `kShared`,
    // yet a description is expected for it.
    const Word words[] = {
        {0x84002E, kParamTypeCheckbox, 1}, {0x8B0004, 23, 0}, {0x8B0009, 24, 0}, {0x8B000A, 23, 0},
        {0x8B000F, 24, 0}, {0x8B0010, 23, 0}, {0x8B0015, 24, 0}, {0x8B0016, 23, 0},
        {0x8B0017, kParamTypePopup, 0}, {0x8B0019, kParamTypePopup, 0}, {0x8B001D, kParamTypeCheckbox, 0},
        {0x8B001E, 24, 0}, {0x8B001F, kParamTypePopup, 1}, {0x8B0021, kParamTypePopup, 0}, {0x84002F, 63, 0},
        {0x8B0024, 23, 0}, {0x8B0025, kParamTypeCheckbox, 0}, {0x8B0026, kParamTypeCheckbox, 1},
        {0x8B0027, kParamTypeCheckbox, 0}, {0x8B0028, kParamTypeCheckbox, 0}, {0x8B0029, 24, 0},
        {0x840001, kParamTypeCheckbox, 1},
    };
    // The empty ranges and the float default of 0 are what is expected of these entries on both
    // hosts, which is why `limited` plays no part here.
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, {}, {}, 0, w.word);
    // The y partners of the two points.
    for (uint32_t y : {0x8B0014u, 0x8B001Bu}) {
      // The lookup returns an optional, so its presence is asserted before the two lines below
      // dereference it.
      ASSERT_TRUE(map.Find(y).has_value()) << std::hex << y;
      EXPECT_EQ(map.Find(y)->mParameterType, kParamTypePoint + 1);
      EXPECT_EQ(map.Find(y)->mDefaultValue.Float(), 0.5f);
    }
  });
}

// Constructing a filter adds its descriptions to a map that outlives the instance. The test plants
// foreign descriptions, builds a second instance, and expects the planted ones to survive.
TEST_F(BubblesFilterTest, DescriptionsAreAddedOnlyWhereMissing) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  // The maximum of 7 is the marker. The real maxima of the five identifiers are 5000, 100, 32000,
  // 100 and 100, so a description written again by the second instance could not be mistaken for
  // the planted one.
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  // The filter's own parameters are mixed with the final mix (0x74) and a light parameter
  // (0x84000C), so that each group of descriptions is tried and not just the filter's own.
  const uint32_t ids[] = {kBubbleAmountID, kShadingID, kRandomSeedID, 0x74u, 0x84000Cu};
  for (uint32_t id : ids) map.Replace(id, other);
  // Nothing is called on the second instance: building it is the step under test, and the smart
  // pointer deletes it at the end of the test.
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  for (uint32_t id : ids) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

TEST_F(BubblesFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The answers are asked for inside a host call, through the shell that `InCall` hands to the
  // lambda.
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
    EXPECT_EQ(shell.GetFilterNameStringID(), 195);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_EQ(shell.GetNumberOfParams(), 127);
    EXPECT_EQ(shell.MapControlID(1), 0x1);
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x1);
    EXPECT_EQ(shell.MapControlID(126), 0x61001C);
    // "Wobble Frequency" and "Drift Speed" are both sliders, yet the factor is 10 for the first
    // and 1 for the second, so the pair shows that the factor is chosen by parameter.
    EXPECT_EQ(shell.GetParamSliderFactor(0x8B000D), 10.0f);
    EXPECT_EQ(shell.GetParamSliderFactor(0x8B0005), 1.0f);
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
  });
  hosted.Finish();
  // The names and the identifiers run in parallel: "None" goes with 0, "PixelChooser" with
  // 0x610005, the reflection pin with 0x8B001A and the light with 0x840006. A new choice must be
  // added at the same place in both.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Reflection Pin Position|Light Postion",
                                   {0, 0x610005, 0x8B001A, 0x840006});
}

// Walks the controls through their states and checks which others are enabled after each change.
// Several loops end on the value they began with, so that disabling is tested after enabling and
// not just from the initial state.
TEST_F(BubblesFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  // Set before the first call so that the whole test is covered; what the host finds wrong is
  // collected and must total zero in the last check.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (bool host : {false, true})
    for (int shading : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << host << " " << shading);
      // The checkbox is set ahead of the popup's change, so the enabled states read below have to
      // reflect both controls together.
      hosted.SetCheckbox(lightgroup::kUseHostLightsID, host);
      stylizetest::ChangePopup(hosted, kShadingTypeID, shading);
      EXPECT_EQ(hosted.Enabled(kShadingTypeID), !host);
      // "Shading" belongs to "Lighten" (1) and "Darken" (2). "None" has nothing to scale and
      // "Standard" (3) takes its strength from the light controls, which are enabled in its place.
      EXPECT_EQ(hosted.Enabled(kShadingID), !host && (shading == 1 || shading == 2));
      // With host lights on, the state of "Elevation" is left open; the test makes no promise
      // about it.
      if (!host) {
        EXPECT_EQ(hosted.Enabled(lightgroup::kElevationID), shading == 3);
      }
    }
  // The loop above ends with host lights on, so this returns to the filter's own lighting before
  // the other groups are tried.
  hosted.SetCheckbox(lightgroup::kUseHostLightsID, false);
  for (int type : {0, 1, 2, 0}) {
    stylizetest::ChangePopup(hosted, kReflectionTypeID, type);
    // "Inverse" and "World" use fixed amounts, so the slider is live for "Dynamic" (2) alone.
    // `TheRecordFollowsTheControls` checks those amounts.
    EXPECT_EQ(hosted.Enabled(kReflectionAmountID), type == 2) << type;
  }
  for (int source : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, kReflectionSourceID, source);
    EXPECT_EQ(hosted.Enabled(kPinPositionID), source == 1);
    EXPECT_EQ(hosted.Enabled(kPinStrengthID), source == 1);
  }
  // The whole chooser group, from its opening row to its closing one, has to follow the chooser's
  // popup together.
  const uint32_t options[] = {0x8B0024, 0x8B0025, 0x8B0026, 0x8B0027, 0x8B0028, 0x8B0029};
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : options) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id;
  }
  EXPECT_STREQ(hosted.Declared(kReflectionAmountID).name, "Reflection Amount");
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;
// 30 frames per second.
constexpr int32_t kScale = 3000, kStep = 100;

// The gradient is divided by `kW` and `kH`, not by the layer's own size. A smaller layer thus
// shows the top left part of the same picture, and a layer of size 0 brings no division by zero.
testhost::LayerSource Picture(int32_t width = kW, int32_t height = kH) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f};
  };
  return layer;
}

// The record of the last render that reached the renderer.
BubblesParams gLast;
// True when the record of the last render holds a bubble amount other than 0, which tells a filled
// record from an early return. It doesn't mean that a pixel was covered: an amount of 0.2 sets it
// although the output stays transparent.
bool gDrew = false;
class WatchedBubbles : public BubblesFilter {
 public:
  // The record is copied out after the real render, whatever its result, because the instance
  // belongs to the shell's machinery and may be gone by the time a test looks. Globals carry it,
  // since the registered factory is a plain function with no place for state.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = BubblesFilter::Render(source, dest);
    gLast = LastParams();
    gDrew = LastParams().mBubbleAmount != 0.0f;
    return err;
  }
};
// Has the shape the registry expects of a factory: a plain function returning a new instance that
// the caller has to delete.
FilterShell* CreateWatched() { return new WatchedBubbles(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  BubblesParams params;
  bool drew = false;
};

// Renders one frame at `now` with a watched filter put in the registry in place of the real one,
// then restores the entry. `set` runs after the timing defaults, so a test can override any of
// them, and after `Setup`, so the parameters already exist.
Rendered RenderAt(int32_t now, const Setting& set, int32_t localStep = kStep, uint32_t scale = kScale,
                  const testhost::LayerSource& layer = Picture()) {
  {
    // A complete setup and teardown comes first, so that the registry entry read below exists;
    // `at` throws for a missing identifier.
    HostedFilter first(kFilterID);
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // Taken as a copy, not a reference: the next call replaces the entry in the map, and the real
  // factory is still needed to restore it at the end.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  // Cleared before each render, so a frame that never reaches the filter leaves an empty record
  // and not that of the previous render.
  gLast = BubblesParams{};
  gDrew = false;
  Rendered r;
  {
    HostedFilter hosted(kFilterID);
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // Times count in units of 1 / `scale` seconds. With the default scale, 3000 is one second, a
    // step of 100 is one frame, and the total is ten seconds.
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = scale;
    s.mTimeStep = kStep;
    s.mLocalTimeStep = localStep;
    s.mTotalTime = 10 * kScale;
    s.mCurrentTime = now;
    set(hosted);
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(now, &out);
    const PF_LayerDef& w = out.World();
    // Rows are found by `rowbytes`, which may be larger than the pixels of a row, and are packed
    // without gaps. This lets the tests index by `y * width + x` and compare whole images with
    // `memcmp` without touching padding. The copy must be finished before the world is released.
    for (int y = 0; y < w.height; ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      r.pixels.insert(r.pixels.end(), row, row + w.width);
    }
    out.Release();
    hosted.Finish();
  }
  // Done after the hosted filter's scope has closed, so the watched instance is finished before
  // its factory leaves the registry. Without it, later tests would go on building watched filters.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  r.params = gLast;
  r.drew = gDrew;
  return r;
}

// The colour channels count too, so colour left under zero alpha is a failure. An image without
// pixels gives false, so a render that produced nothing can't pass as a transparent one.
bool AllTransparent(const Rendered& r) {
  for (const Pix& p : r.pixels)
    if (p.alpha != 0 || p.red != 0 || p.green != 0 || p.blue != 0) return false;
  return !r.pixels.empty();
}

void Plain(HostedFilter&) {}

// At speed 1 the drift is 128 units for each second, with a negative sign. Time 3050 is 1.01667 s
// and gives -130.1333, so a part of a frame counts in proportion. Time -50 gives -2.1333, with the
// same sign as a positive time. Speed -2.5 turns the sign: 2.5 × 128 = 320.
TEST_F(BubblesFilterTest, DriftAndPhaseAreIntegratedFromTimeZero) {
  auto speed = [](double v) { return [v](HostedFilter& h) { h.SetSlider(kDriftSpeedID, v); }; };
  struct Case {
    int32_t now;
    double speed;
    double drift;
  };
  for (const Case& c : {Case{3000, 1, -128}, Case{3050, 1, -130.1333}, Case{-50, 1, -2.1333}, Case{0, 1, 0},
                        Case{3000, -2.5, 320}}) {
    SCOPED_TRACE(c.now);
    const Rendered r = RenderAt(c.now, speed(c.speed));
    ASSERT_EQ(r.err, 0);
    EXPECT_NEAR(r.params.mDriftDistance, c.drift, 1e-3);
  }
  // Half a cycle per second for one second is half a turn, hence a phase of pi.
  const Rendered wobble = RenderAt(3000, [](HostedFilter& h) { h.SetSlider(kWobbleFrequencyID, 0.5); });
  EXPECT_NEAR(wobble.params.mWobblePhase, 3.14159265, 1e-5);
  EXPECT_EQ(RenderAt(0, Plain).params.mWobblePhase, 0.0f);
  // Keyed from 0 at 0 s to 2 at 1 s: the steps' values 2k/30 summed.
  const Rendered keyed = RenderAt(3000, [](HostedFilter& h) {
    h.effect.Params().SetFixed(h.IndexOf(kDriftSpeedID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(kDriftSpeedID), 2, 3000);
  });
  // The 30 steps have k from 0 to 29, whose values add up to 2 × 435 / 30 = 29; times 128 / 30
  // that is 123.73. Each step takes the speed at its start: the exact area under the ramp would
  // give 128, which the tolerance of 0.01 keeps apart.
  EXPECT_NEAR(keyed.params.mDriftDistance, -123.73, 0.01);
}

// (A time scale of 0 the test host refuses before the filter runs; the sums' own test covers it.)
TEST_F(BubblesFilterTest, ZeroStepDrawsNothing) {
  // The mix is set to 100 so that the layer would appear if the final mix ran. A transparent
  // result therefore shows that a local step of 0 leaves before the mix as well as before the
  // bubbles.
  const Rendered r = RenderAt(3000, [](HostedFilter& h) { h.SetSlider(0x74, 100); }, 0);
  EXPECT_EQ(r.err, 0);
  EXPECT_FALSE(r.drew);
  EXPECT_TRUE(AllTransparent(r));
}

TEST_F(BubblesFilterTest, TooFewBubblesLeaveTheOutputTransparentEvenMixed) {
  const Rendered r = RenderAt(3000, [](HostedFilter& h) {
    // By the same measure of four bubbles to one unit, this amount stands for 0.000004 of a
    // bubble: not zero, yet small enough to take the early return.
    h.SetSlider(kBubbleAmountID, 0.000001);
    h.SetSlider(0x74, 100);
  });
  EXPECT_EQ(r.err, 0);
  EXPECT_TRUE(AllTransparent(r));
  // 0.2 gives 0.8 bubbles: drawn is nothing, and the mix still comes.
  const Rendered few = RenderAt(3000, [](HostedFilter& h) { h.SetSlider(kBubbleAmountID, 0.2); });
  EXPECT_TRUE(few.drew);
  EXPECT_TRUE(AllTransparent(few));
  // With mix 100 the output is the layer again.
  const Rendered mixed = RenderAt(3000, [](HostedFilter& h) { h.SetSlider(0x74, 100); });
  // The pixel at x = 20, y = 10. The picture's alpha is full everywhere, so full alpha here means
  // the mix has brought the layer back.
  const Pix p = mixed.pixels[size_t(10 * kW + 20)];
  EXPECT_NEAR(double(p.alpha), double(kBuildWhiteLevel), BuildTraits::kIsInteger ? 1 : 1e-5);
  const Rendered bubbles = RenderAt(3000, Plain);
  int covered = 0;
  for (const Pix& q : bubbles.pixels) covered += q.alpha != 0;
  // At least a third of the 1728 pixels, so more than 576 must be covered. This guards the
  // transparent cases above against a filter that never draws anything.
  EXPECT_GT(covered, kW * kH / 3);
}

TEST_F(BubblesFilterTest, TheRecordFollowsTheControls) {
  const Rendered d = RenderAt(3000, Plain);
  const BubblesParams& p = d.params;
  EXPECT_EQ(p.mBubbleAmount, 150.0f);
  // "Bubble Size" 4, the default, becomes a radius of 32, or 8 for each unit of the slider.
  EXPECT_EQ(p.mBubbleRadius, 32.0f);
  EXPECT_FLOAT_EQ(p.mSizeSpread, 0.1f);
  EXPECT_EQ(p.mReflectionType, kReflectInverse);
  // The amount slider stands at its default of 50, but "Inverse" ignores it and uses -1.
  EXPECT_EQ(p.mReflectionAmount, -1.0f);
  // "Pin Strength" defaults to 90, so the 0 shows that a floating reflection overrides the slider.
  EXPECT_EQ(p.mPinStrength, 0.0f);  // Floating
  EXPECT_EQ(p.mTransparencyMap, kFadeIn);
  EXPECT_EQ(p.mShadingType, kShadeNone);
  EXPECT_EQ(p.mRandomSeed, 1024);
  EXPECT_FALSE(p.mLegacyMotion);
  // The radius is a percentage of the layer's width: the default 25 gives 12 pixels of 48. The
  // centre below is in pixels too, at 24 and 18.
  EXPECT_FLOAT_EQ(p.mDeflectorRadius, 0.25f * kW);
  EXPECT_FLOAT_EQ(p.mDeflectorX, 0.5f * kW);
  EXPECT_FLOAT_EQ(p.mDeflectorY, 0.5f * kH);
  // Fade In boosts the light's diffuse by 1.9 and its highlight by 1.8 (Diffuse 100, Specular 50).
  EXPECT_NEAR(p.mLight.mDiffuse, 1.9, 1e-5);
  EXPECT_NEAR(p.mLight.mSpecular, 0.9, 1e-5);
  const Rendered out = RenderAt(3000, [](HostedFilter& h) { h.SetPopup(kTransparencyMapID, kFadeOut); });
  // "Fade Out" raises both by 1.3: diffuse 1 becomes 1.3 and specular 0.5 becomes 0.65. "Flat",
  // checked next, leaves diffuse at 1.
  EXPECT_NEAR(out.params.mLight.mDiffuse, 1.3, 1e-5);
  EXPECT_NEAR(out.params.mLight.mSpecular, 0.65, 1e-5);
  EXPECT_NEAR(RenderAt(3000, [](HostedFilter& h) { h.SetPopup(kTransparencyMapID, 0); }).params.mLight.mDiffuse, 1.0,
              1e-5);

  struct Reflection {
    int type;
    double amount;
    int mode;
    float bulge;
  };
  // "World" gives 1 whatever the slider says. "Dynamic" divides the slider by 50, so -100 becomes
  // -2 and 30 becomes 0.6, and its sign picks the mode: above zero counts as world, zero and below
  // as inverse.
  for (const Reflection& c : {Reflection{1, 50, 1, 1.0f}, Reflection{2, -100, 0, -2.0f}, Reflection{2, 0, 0, 0.0f},
                              Reflection{2, 30, 1, 0.6f}}) {
    const Rendered r = RenderAt(3000, [&](HostedFilter& h) {
      h.SetPopup(kReflectionTypeID, c.type);
      h.SetSlider(kReflectionAmountID, c.amount);
    });
    EXPECT_EQ(r.params.mReflectionType, c.mode) << c.type << " " << c.amount;
    EXPECT_FLOAT_EQ(r.params.mReflectionAmount, c.bulge);
  }
  const Rendered pinned = RenderAt(3000, [](HostedFilter& h) {
    h.SetPopup(kReflectionSourceID, 1);
    h.SetSlider(kPinStrengthID, 40);
    h.effect.Params().SetPoint(h.IndexOf(kPinPositionID), 0.25 * kW, 0.75 * kH);
    h.SetSlider(kDriftDirectionID, 90);
    h.SetSlider(kRandomSeedID, 17.5);
  });
  EXPECT_FLOAT_EQ(pinned.params.mPinStrength, 0.4f);
  EXPECT_NEAR(pinned.params.mPinX, 0.25 * kW, 1e-4);
  EXPECT_NEAR(pinned.params.mPinY, 0.75 * kH, 1e-4);
  // The control's degrees become radians with the sign turned: 90 gives minus half pi.
  EXPECT_NEAR(pinned.params.mDriftAngle, -3.14159265 / 2, 1e-6);
  // A seed of 17.5 is rounded to the nearest whole number, where cutting it off would give 17.
  EXPECT_EQ(pinned.params.mRandomSeed, 18);
  // Host lights stand in for the shading popup; the chooser's options need the chooser.
  const Rendered host = RenderAt(3000, [](HostedFilter& h) {
    h.SetCheckbox(lightgroup::kUseHostLightsID, true);
    h.SetPopup(kShadingTypeID, 1);
    h.SetCheckbox(kModifyBubbleSizeID, true);
    h.SetCheckbox(kModifyWobbleID, true);
  });
  EXPECT_EQ(host.params.mShadingType, kShadeHostLights);
  // Both boxes were ticked above, but the chooser is still off, so the record must report them as
  // off.
  EXPECT_FALSE(host.params.mModifySize);
  EXPECT_FALSE(host.params.mModifyWobble);
}

TEST_F(BubblesFilterTest, OneAndSixteenWorkersGiveTheSameBits) {
  // 0 and 3 are items of the shading popup. 4 is not: the lambda below takes it as the sign to
  // turn host lights on.
  for (int shading : {0, 3, 4})
    for (bool hq : {false, true}) {
      SCOPED_TRACE(testing::Message() << shading << " " << hq);
      auto render = [&](unsigned workers) {
        // The worker count is a process-wide setting, so it is put back to 0 right after the
        // render and doesn't leak into other tests.
        MPSetProcessorsForTesting(workers);
        const Rendered r = RenderAt(6000, [&](HostedFilter& h) {
          if (shading == 4) h.SetCheckbox(lightgroup::kUseHostLightsID, true);
          else h.SetPopup(kShadingTypeID, shading);
          h.effect.Settings().mQuality = hq ? PF_Quality_HI : PF_Quality_LO;
          h.SetSlider(lightgroup::kNoiseID, 5);
          h.SetSlider(kDriftSpeedID, 5);
          h.SetSlider(kDriftDirectionID, 90);
        });
        MPSetProcessorsForTesting(0);
        return r;
      };
      const Rendered one = render(1), sixteen = render(16);
      ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
      // Compared bit for bit, without a tolerance, so the way rows are shared among workers must
      // not change even the last digit of a float.
      EXPECT_EQ(std::memcmp(one.pixels.data(), sixteen.pixels.data(), one.pixels.size() * sizeof(Pix)), 0);
    }
}

// Layers of one pixel and of none with the chooser on and all its options: the lookups clamp
// to what there is.
TEST_F(BubblesFilterTest, TinyLayersWithTheChooserOn) {
  for (int32_t size : {1, 0}) {
    SCOPED_TRACE(size);
    const Rendered r = RenderAt(
        3000,
        [](HostedFilter& h) {
          h.SetPopup(pixelchooser::kViewModeID, 1);
          for (uint32_t id : {kMaskSourceID, kMaskResultID, kModifyBubbleSizeID, kModifyWobbleID}) h.SetCheckbox(id, true);
          // "Force" is 0 by default, so it is raised to make the deflector take part on these
          // layers as well.
          h.SetSlider(kForceID, 100);
        },
        kStep, kScale, Picture(size, size));
    EXPECT_EQ(r.err, 0);
    // A layer of size 0 must succeed with an empty output and not fail; for size 1 the output is a
    // single pixel.
    EXPECT_EQ(r.pixels.size(), size_t(size * size));
  }
}

// Pinned at "Pin Strength" 0 draws as Floating, which ignores the pin.
TEST_F(BubblesFilterTest, PinnedAtStrengthZeroLooksFloating) {
  const Rendered floating = RenderAt(3000, [](HostedFilter& h) {
    // A strong pin close to the corner is set while the source stays on "Floating", so the
    // comparison fails if the strength or the position is used regardless of the source.
    h.SetSlider(kPinStrengthID, 100);
    h.effect.Params().SetPoint(h.IndexOf(kPinPositionID), 2, 3);
  });
  const Rendered pinned = RenderAt(3000, [](HostedFilter& h) {
    h.SetPopup(kReflectionSourceID, 1);
    h.SetSlider(kPinStrengthID, 0);
    h.effect.Params().SetPoint(h.IndexOf(kPinPositionID), 2, 3);
  });
  ASSERT_EQ(floating.pixels.size(), pinned.pixels.size());
  EXPECT_EQ(std::memcmp(floating.pixels.data(), pinned.pixels.data(), pinned.pixels.size() * sizeof(Pix)), 0);
  // The counterpart: the same pin at full strength must change the image. Without it, the equality
  // above would also hold for a filter that never looks at the pin.
  const Rendered pulled = RenderAt(3000, [](HostedFilter& h) {
    h.SetPopup(kReflectionSourceID, 1);
    h.SetSlider(kPinStrengthID, 100);
    h.effect.Params().SetPoint(h.IndexOf(kPinPositionID), 2, 3);
  });
  EXPECT_NE(std::memcmp(floating.pixels.data(), pulled.pixels.data(), pulled.pixels.size() * sizeof(Pix)), 0);
}

}  // namespace
