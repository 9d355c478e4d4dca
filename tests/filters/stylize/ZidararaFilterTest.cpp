// "KRV Zidarara" through the test host: its 15 rows, the identifiers projects store, its
// answers, the "Mode" default and the controls a host without enlarged outputs lacks, the
// output enlargement and the supervision by mode, "Lock Expand" and "Tile Type".
#include <gtest/gtest.h>

#include <string>

#include "filters/FilterHostFixture.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/zidarara/ZidararaFilter.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"

using namespace ZidararaFilterNS;

namespace {

// Adds nothing to the shared fixture; it only gives the tests below their own suite name.
class ZidararaFilterTest : public filtertest::FilterHostTest {};

TEST_F(ZidararaFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // The total is two leading rows plus the 13 in `own`. It is asserted, not expected, because the
  // next lines index into the table.
  ASSERT_EQ(table.size(), 15u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, "KRV Zidarara");
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
    int64_t flags;
  };
  // Identifiers are literals, not the k...ID constants, so a changed constant fails here too. The
  // order is the table's, which differs from numeric order: 0x7A003C comes before 0x7A003B. For
  // the two popups `number` is the count of items between the bars, 2 and 11, so adding an item
  // means changing both fields.
  const Row own[] = {
      {0x7A003D, "Mode", 2, "Expand|Crop and Fill", 0x20},
      {0x7A0035, "Expand Right", 0, nullptr, 0x20},
      {0x7A0036, "Expand Left", 0, nullptr, 0x20},
      {0x7A0037, "Expand Down", 0, nullptr, 0x20},
      {0x7A0038, "Expand Up", 0, nullptr, 0x20},
      {0x7A0039, "Lock Expand", 0, "", 0x20},
      {0x7A003A, "Tile Type", 11,
       "Repeat|Checker Flip H|Checker Flip V|Unfold|Checker 180|Checker Flip 45|Checker 90 CW|Checker 90 CCW|Rosette|"
       "Random|None",
       0x20},
      {0x7A003C, "Seed", 0, nullptr, 0x4},
      {0x7A003B, "Blend Borders", 2, nullptr, 0x20},
      {0x7A003E, "Tile Top-Left", 0, nullptr, 0x20},
      {0x7A0040, "Tile Bot-Right", 0, nullptr, 0x20},
      {0x7A0043, "Offset", 0, nullptr, 0x20},
      {0x7A0045, "Hard Edges", 0, nullptr, 0x20},
  };
  stylizetest::ExpectOwnRows(table, 2, own);
}

TEST_F(ZidararaFilterTest, StorageAndAnswers) {
  SetCurrentParamDesciption(kFilterID, true, true);
  ZidararaFilter filter;
  // Each pair is a table row index and the identifier stored for it. Most rows keep their own
  // identifier, but rows 3 to 6 (the four expansions), 8 ("Tile Type") and 10 ("Blend Borders")
  // map to the small numbers 1 to 6. Projects hold these values, so a changed one would no longer
  // match what was saved. Index 15 is one past the last row and gives 0.
  const std::pair<short, int> stored[] = {{1, 0x840013}, {2, 0x7A003D}, {3, 1},        {4, 2},        {5, 3},
                                          {6, 4},        {7, 0x7A0039}, {8, 5},        {9, 0x7A003C}, {10, 6},
                                          {11, 0x7A003E}, {12, 0x7A0040}, {13, 0x7A0043}, {14, 0x7A0045}, {15, 0}};
  for (auto [index, want] : stored) EXPECT_EQ(filter.MapControlIDForHostStorage(index), want) << index;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x200);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter.GetFieldRenderPopupContent(), 2);
  EXPECT_FALSE(filter.HasMotionTracker());
  EXPECT_EQ(filter.GetNumberOfParams(), 15);
  EXPECT_STREQ(filter.GetFilterName(), "KRV Zidarara");
}

TEST_F(ZidararaFilterTest, FrameSetupEnlargesByTheExpansions) {
  struct Case {
    const char* name;
    Expansions e;
    // Resolution factors for the expansions only: the 100 × 80 size set below is already at that
    // resolution.
    float sx, sy;
    int32_t width, height, originX, originY;
  };
  // Locked, "Expand Right" serves all four sides and the others are ignored: 100 + 2 · 50 = 200
  // and 80 + 2 · 50 = 180. Unlocked, each side is scaled, then truncated: right 10.9 counts as 10,
  // so 100 + 10 + 20 = 130, and left 51 at half resolution is 25.5, so 25. The origin is the left
  // and up amounts, where the layer's corner lands. NaN counts as 0.
  const Case cases[] = {
      {"locked 50", {.right = 50, .left = 7, .down = 9, .up = 3, .locked = true}, 1, 1, 200, 180, 50, 50},
      {"each side", {.right = 10.9f, .left = 20, .down = 30, .up = 40}, 1, 1, 130, 150, 20, 40},
      {"half resolution", {.left = 51}, 0.5f, 0.5f, 125, 80, 25, 0},
      {"not a number", {.right = NAN, .left = NAN}, 1, 1, 100, 80, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSetupData d;
    d.width = 100;
    d.height = 80;
    EnlargeOutput(d, c.e, c.sx, c.sy);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.originX, c.originX);
    EXPECT_EQ(d.originY, c.originY);
  }
}

TEST_F(ZidararaFilterTest, ModeDefaultAndExpandControlsFollowTheHost) {
  filtertest::HostedFilter ae(kFilterID, testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(ae.dispatcher.Setup(), 0);
  EXPECT_EQ(ae.Declared(kModeID).u.pd.dephault, 1);  // 1-based: "Expand"
  for (uint32_t id : {kExpandRightID, kLockExpandID, kBlendBordersID}) EXPECT_TRUE(ae.Has(id)) << std::hex << id;
  filtertest::InCall(ae, [](FilterShell& shell) { EXPECT_TRUE(shell.HasFrameSetup()); });
  ae.Finish();

  filtertest::HostedFilter finalCut(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(finalCut.dispatcher.Setup(), 0);
  // "Mode" goes too, since Expand could not work without an enlarged output.
  for (uint32_t id : {kModeID, kExpandRightID, kExpandLeftID, kExpandDownID, kExpandUpID, kLockExpandID,
                      kBlendBordersID})
    EXPECT_FALSE(finalCut.Has(id)) << std::hex << id;
  filtertest::InCall(finalCut, [](FilterShell& shell) {
    EXPECT_FALSE(shell.HasFrameSetup());
    auto* zidarara = dynamic_cast<ZidararaFilter*>(&shell);
    // A failed assertion here leaves only the lambda, so `Finish` below still runs.
    ASSERT_NE(zidarara, nullptr);
    // With no "Mode" control to read, the default decides the mode, and it must be the one that
    // keeps the layer's size.
    EXPECT_EQ(zidarara->GetDefaultValue(kModeID).Int(), kModeCropAndFill);
  });
  finalCut.Finish();
}

TEST_F(ZidararaFilterTest, SupervisionFollowsModeLockAndType) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t cropControls[] = {kTileTopLeftID, kTileBotRightID, kOffsetID, kHardEdgesID};
  // Expand comes last, locked and then unlocked, so the final pass also proves that the name
  // "Expand" changes back to "Expand Right".
  for (int mode : {kModeCropAndFill, kModeExpand}) {
    for (bool locked : {true, false}) {
      hosted.SetCheckbox(kLockExpandID, locked);
      hosted.SetPopup(kModeID, mode);
      // Only "Mode" is reported as changed, although the lock was set as well, so this one call
      // has to bring the lock's effects up to date too.
      EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kModeID)), 0);
      const bool crop = mode == kModeCropAndFill;
      SCOPED_TRACE(testing::Message() << "mode " << mode << " locked " << locked);
      for (uint32_t id : cropControls) EXPECT_EQ(hosted.Enabled(id), crop) << std::hex << id;
      EXPECT_EQ(hosted.Enabled(kLockExpandID), !crop);
      EXPECT_EQ(hosted.Enabled(kBlendBordersID), !crop);
      // Stays enabled under the lock, because its value then drives every side.
      EXPECT_EQ(hosted.Enabled(kExpandRightID), !crop);
      for (uint32_t id : {kExpandLeftID, kExpandUpID, kExpandDownID})
        EXPECT_EQ(hosted.Enabled(id), !crop && !locked) << std::hex << id;
      if (!crop) EXPECT_STREQ(hosted.Declared(kExpandRightID).name, locked ? "Expand" : "Expand Right");
    }
  }
  // The type constants are 1-based and popup values 0-based, hence the − 1. Going from "Random" to
  // the first type and back checks that "Seed" is enabled, disabled and enabled again.
  for (int type : {kRandom - 1, 0, kRandom - 1}) {
    hosted.SetPopup(kTileTypeID, type);
    EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kTileTypeID)), 0);
    EXPECT_EQ(hosted.Enabled(kSeedID), type == kRandom - 1);
  }
  hosted.Finish();
}

// Through the host: "Lock Expand" with "Expand Right" 50 gives an output 100 wider and higher
// with the layer at (50, 50); "None" leaves the rest transparent.
TEST_F(ZidararaFilterTest, TheHostRendersTheEnlargedOutput) {
  filtertest::HostedFilter hosted(kFilterID);
  testhost::LayerSource layer;
  layer.mWidth = 20;
  layer.mHeight = 12;
  // Opaque everywhere, so alpha alone tells the layer from its surroundings.
  layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 1.0f, 0.5f, 0.25f}; };
  hosted.BindSource(layer);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetCheckbox(kLockExpandID, true);
  hosted.SetSlider(kExpandRightID, 50);
  hosted.SetPopup(kTileTypeID, kNone - 1);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.Render(out), 0);
  const PF_LayerDef& w = out.World();
  ASSERT_EQ(w.width, 120);
  ASSERT_EQ(w.height, 112);
  auto alpha = [&w](int x, int y) {
    // Rows are `rowbytes` apart, which need not equal width times pixel size, so the step is made
    // in bytes before the cast to `Pix`.
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    return double(row[x].alpha);
  };
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x) {
      const bool inside = x >= 50 && x < 70 && y >= 50 && y < 62;
      // Asserted so that a misplaced layer stops at its first wrong pixel instead of reporting up
      // to 120 · 112 = 13440 of them.
      ASSERT_EQ(alpha(x, y) > 0, inside) << x << "," << y;
    }
  out.Release();
  hosted.Finish();
}

}  // namespace
