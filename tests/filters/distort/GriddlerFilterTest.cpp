// What "KRV Griddler" answers around its parameters: its table and descriptions (limited or
// not) with every control declared under its row's identifier, the described-only mix amount,
// "Lock Scale" renaming and disabling the scales with the host's utilities released, the
// tracker's items, the widgets, and presets of either small numbering.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/PresetRenumbering.h"
#include "filters/distort/griddler/GriddlerFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "support/TempFolder.h"
#include "ui/OverlayColors.h"

namespace {

using namespace GriddlerFilterNS;

// Reads an array of each filter so that the linker has a reason to keep their object files;
// BuildFilter finds filters by number and names no symbol of theirs. The twirl is needed for the
// comparison at the end of the first test.
[[maybe_unused]] const size_t kLinked = GriddlerFilterNS::sParamArray().size() + KRVTwirlFilterNS::sParamArray().size();

constexpr uint8_t kSlider = 0, kAngle = 1, kCheckbox = 17;

using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;

// Both scales share the first range. The second fills the two narrower ranges of "Rotation", whose
// widest, 35999 either way, stops one degree short of a hundred turns.
constexpr Range kScaleValid{-2000, 2000}, kTurn{-360, 360};

// Each is stored under its row's identifier.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kHorizontalScaleID, kHorizontalScaleID, "Horizontal Scale", kSlider, kScaleValid, Range{-100, 100},
     Range{-300, 300}, 100, 0, 1},
    {4, kVerticalScaleID, kVerticalScaleID, "Vertical Scale", kSlider, kScaleValid, Range{-100, 100}, Range{-300, 300},
     100, 0, 1},
    {5, kLockScaleID, kLockScaleID, "Lock Scale", kCheckbox, {}, {}, {}, 0, 0, 2},
    {6, kTileSizeID, kTileSizeID, "Tile Size", kSlider, Range{1, 200}, Range{4, 50}, Range{1, 200}, 10, 0, 1},
    {7, kRotationID, kRotationID, "Rotation", kAngle, Range{-35999, 35999}, kTurn, kTurn, 0, 0, 2},
    {8, kCutTilesID, kCutTilesID, "Cut Tiles", kCheckbox, {}, {}, {}, 0, 1, 2},
    {9, 0x7A0008, 0x7A0008, "Undistort", kSlider, Range{-1000, 1000}, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
    {10, kCompositeOverSourceID, kCompositeOverSourceID, "Composite Over Source", kCheckbox, {}, {}, {}, 0, 0, 2},
};

class GriddlerFilterTest : public filtertest::FilterHostTest {};

// Compares three views of one table: the rows of a shell built directly, the controls the host
// recorded during Setup, and the description map. A control added to the filter changes the row
// count, the fixed row positions and kRows together.
TEST_F(GriddlerFilterTest, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    filtertest::HostedFilter hosted(kFilterID, distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(kFilterID, false));
    ASSERT_NE(shell, nullptr);
    // Has to stop the test on a mismatch, since the checks below index the rows up to 77.
    ASSERT_EQ(shell->GetNumberOfParams(), 78);
    EXPECT_STREQ(shell->GetFilterName(), "KRV Griddler");
    EXPECT_STREQ(shell->GetFilterCategory(), "KRV Distort");
    EXPECT_EQ(shell->GetFilterNameStringID(), 220);
    EXPECT_EQ(shell->GetMyOutFlags(), PF_OutFlags(0));
    EXPECT_FALSE(shell->HasAudioReactor());
    EXPECT_TRUE(shell->ConvertsKRVSmallNumberParams());
    // The cast is to a reference, so a shell that is no AEPixelChooserFilter throws std::bad_cast
    // here instead of yielding a null pointer.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*shell).GetPixelChooserOptions(), 0u);
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*shell).GetPCSpecialControlNumber(), -1);
    // Same order as kRows without the overlay checkbox: the scales, the lock, tile size, rotation,
    // cut, undistort, composite. The closing -1 is compared too, so an extra control at the end
    // fails.
    const int ezMode[] = {1, 2, 0x8E000B, 3, 4, 5, 0x7A0008, 0x8E0068, -1};
    for (size_t i = 0; i < std::size(ezMode); ++i) EXPECT_EQ(shell->GetEZModeControls()[i], ezMode[i]) << i;
    // The terminator comes first: the list is empty.
    EXPECT_EQ(shell->GetCheckOutControls()[0], -1);

    const AEParamInfo* rows = shell->GetAEParamInfoArray();
    const ParamDescription& map = *GetCurrentParamInfoPtr(kFilterID);
    const testhost::ParamStore& params = hosted.effect.Params();
    // Final Cut is declared two rows fewer.
    ASSERT_EQ(params.Count(), limited ? 76 : 78);
    EXPECT_EQ(rows[0].mParamID, 0u);
    EXPECT_EQ(rows[1].mParamID, 0x840013u) << "row 1 carries the header's identifier itself";
    EXPECT_STREQ(rows[1].mName, "KRV Griddler");
    for (const OwnRow& r : kRows) distorttest::ExpectOwnRow(rows, params, map, r, limited);
    // Row 11 follows directly on the last entry of kRows, and 77 is the last row of 78. A row
    // inserted or dropped before one of these positions shifts it and shows up here.
    EXPECT_EQ(rows[11].mParamID, 0x400828u);
    EXPECT_EQ(rows[47].mParamID, 0x400829u);
    EXPECT_EQ(rows[48].mParamID, 0x610021u);
    EXPECT_EQ(rows[77].mParamID, 0x61001Cu);
    // No historical map: every control is declared under its row's identifier.
    for (short i = 1; i < 78; ++i) {
      EXPECT_EQ(shell->MapControlIDForHostStorage(i), int(rows[i].mParamID)) << i;
      // With 76 controls declared for 78 rows, position i in the host's store need not be row i,
      // and 76 and 77 lie past its end, so only the full host is compared by position.
      if (!limited) {
        EXPECT_EQ(uint32_t(params.Declared(i).uu.id), uint32_t(rows[i].mParamID)) << i;
      }
    }
    // One past the last row: the answer is 0, not a read beyond the table.
    EXPECT_EQ(shell->MapControlID(78), 0);
    ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    // The mix amount is described for the render to read, and no control shows it.
    ExpectDescription(map, 116, kSlider, Range{0, 100}, Range{0, 100}, 0);
    for (int i = 0; i < 78; ++i) EXPECT_NE(rows[i].mParamID, 116u) << i;
    // Only the griddler of the family looks stored small numbers up again.
    const std::unique_ptr<FilterShell> twirl(AERegistry::BuildFilter(KRVTwirlFilterNS::kFilterID, false));
    ASSERT_NE(twirl, nullptr);
    EXPECT_FALSE(twirl->ConvertsKRVSmallNumberParams());
    hosted.Finish();
  }
}

// ---- supervision ----

TEST_F(GriddlerFilterTest, LockScaleShowsOneScaleAndReleasesTheUtilities) {
  filtertest::HostedFilter hosted(kFilterID);
  // Set before Setup, so that suites acquired from the first call on are counted as well.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // After Effects reports a user's change only for supervised controls; without this flag the
  // scales could not follow the checkbox.
  EXPECT_NE(hosted.Declared(kLockScaleID).flags & PF_ParamFlag_SUPERVISE, 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(hosted.Enabled(kVerticalScaleID));
  EXPECT_STREQ(hosted.Declared(kHorizontalScaleID).name, "Horizontal Scale");
  // Two rounds, so that a rename or a disabling that works only once, or is not undone, fails. The
  // state is read straight after each change, with no further UpdateParamsUI call from the test.
  for (bool locked : {true, false, true, false}) {
    SCOPED_TRACE(locked);
    hosted.ChangeCheckbox(kLockScaleID, locked);
    EXPECT_EQ(hosted.Enabled(kVerticalScaleID), !locked);
    EXPECT_TRUE(hosted.Enabled(kHorizontalScaleID));
    // While locked the horizontal value serves both directions, hence the shorter name; the
    // vertical scale is disabled but keeps its own.
    EXPECT_STREQ(hosted.Declared(kHorizontalScaleID).name, locked ? "Scale" : "Horizontal Scale");
    EXPECT_STREQ(hosted.Declared(kVerticalScaleID).name, "Vertical Scale");
  }
  hosted.Finish();
}

TEST_F(GriddlerFilterTest, OnlyLockScaleOfItsOwnIsSupervised) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Rows 2 to 10 are the filter's own, as in kRows; the header before them and the rows from 11 on
  // are left out. The comparison works both ways: the lock must carry the flag and the other eight
  // must not.
  for (int i = 2; i <= 10; ++i) {
    const PF_ParamDef d = hosted.effect.Params().Declared(i);
    EXPECT_EQ((d.flags & PF_ParamFlag_SUPERVISE) != 0, uint32_t(d.uu.id) == kLockScaleID) << d.name;
  }
  hosted.Finish();
}

// ---- tracker and widgets ----

TEST_F(GriddlerFilterTest, TheTrackerDrivesOnlyTheChoosersPoint) {
  // One control for each item: "None" pairs with 0, "PixelChooser" with the chooser's first point.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser", {0, pixelchooser::kPoint1ID});
}

using distorttest::Widget;
using distorttest::Widgets;

TEST_F(GriddlerFilterTest, WidgetsCentreOnTheLayerAndFollowLockScale) {
  // These two are the same whether or not the scales are locked, so both expected lists reuse
  // them.
  const Widget rotation{'r', int(kRotationID), 0, -1, kOverlayColorRed, 0};
  const Widget tile{'o', int(kTileSizeID), 0, -1, kOverlayColorGreen, 15};
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // One widget carries both scales here. Once locked, a widget of another kind takes its place and
  // names the horizontal scale alone, with 0 for the second control. Order and number count, as
  // whole vectors are compared.
  const std::vector<Widget> apart = {
      rotation, tile, {'x', int(kHorizontalScaleID), int(kVerticalScaleID), -1, kOverlayColorBlue, -1000}};
  EXPECT_EQ(Widgets(hosted), apart);
  hosted.SetCheckbox(kLockScaleID, true);
  const std::vector<Widget> locked = {rotation, tile, {'o', int(kHorizontalScaleID), 0, -1, kOverlayColorBlue, -15}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, locked);
  hosted.Finish();
}

// ---- presets ----

// Earlier versions stored the first own controls as 1 to 5, plain or within group 0x95; a
// record of 1 is "Horizontal Scale" here, not the preset header.
TEST_F(GriddlerFilterTest, PresetsLoadTheSmallNumbersUnderEitherNumbering) {
  // Declared before the hosted filter and therefore destroyed after it.
  krvtest::TempFolder folder;
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // 37 and 23 differ from the defaults, 100 and 10, and from the 0 and 1 set before loading, so
  // finding them again proves that the preset supplied them.
  hosted.SetSlider(kHorizontalScaleID, 37.0);
  hosted.SetSlider(kTileSizeID, 23.0);
  std::string document = colortest::SavedPreset(hosted, folder.path() / "plain.kvs");
  // Only the tile size moves to the grouped form, 3 within 0x95; the horizontal scale stays plain,
  // so one document covers both numberings. If nothing were renumbered, the load would prove
  // nothing about the grouped form, hence the assertion.
  ASSERT_TRUE(colortest::Renumber(document, kTileSizeID, 0x950003));

  // Overwrites both values, so that a record skipped by the load leaves 0 or 1 behind.
  hosted.SetSlider(kHorizontalScaleID, 0.0);
  hosted.SetSlider(kTileSizeID, 1.0);
  EXPECT_TRUE(colortest::LoadPreset(hosted, folder.path() / "grouped.kvs", document));
  const testhost::ParamStore& params = hosted.effect.Params();
  // Sliders are held in 16.16 fixed point, where whole numbers are exact: 23 is 1507328 and 37 is
  // 2424832, so equality needs no tolerance.
  EXPECT_EQ(params.ValueAt(hosted.IndexOf(kTileSizeID), 0).u.fd.value, testhost::ToFixed(23.0));
  EXPECT_EQ(params.ValueAt(hosted.IndexOf(kHorizontalScaleID), 0).u.fd.value, testhost::ToFixed(37.0));
  hosted.Finish();
}

}  // namespace
