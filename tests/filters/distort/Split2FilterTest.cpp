// What "KRV Split 2" offers around its parameters: its 76 rows with their descriptions and
// stored identifiers, the legacy-record answers, the widgets with and without "Show Overlay
// Controls", and the tracker's "Apply" targets.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/split2/Split2Filter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace Split2FilterNS;
using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;
using distorttest::Widget;
using distorttest::Widgets;

// Sets up "KRV Split 2" in a test host and compares three views of its parameters: the row table
// of a separately built shell, the description map looked up by identifier, and the rows the host
// received during Setup. The remaining tests put questions to the live filter inside a host call,
// or hand a filter and the expected values to shared checks for widgets and tracker targets. Each
// hosted filter has to pass Setup before it is questioned. The tests that host one themselves
// close it with Finish.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

class Split2Controls : public filtertest::FilterHostTest {};

// Runs the same expectations on a full host and on a limited one. The table and the description
// map must agree with them on both, while the host's own rows are compared by position only on the
// full host.
TEST_F(Split2Controls, RowsAndDescriptionsAsPublishedLimitedOrNot) {
  constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kCurve = 40;
  constexpr Range kUnit{0, 1}, kSplit{-250, 250}, kPercent{0, 100};
  // Each entry starts with its row number. Number 7 is missing because "Curve Shape" is checked on
  // its own below. A point has two defaults, x as 0.5f and y as the trailing value, so "Point A"
  // starts at (0.5, 0.75) and "Point B" at (0.5, 0.25).
  const OwnRow kRows[] = {
      {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
      {3, kPointAID, 1, "Point A", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.75f},
      {4, kPointBID, 2, "Point B", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.25f},
      {5, kSplit1ID, 3, "Split 1", kSlider, kSplit, kPercent, kPercent, 0, 0, 1},
      {6, kSplit2ID, 4, "Split 2", kSlider, kSplit, kPercent, kPercent, 0, 0, 1},
      {8, 0x7A0008, 0x7A0008, "Undistort", kSlider, Range{-10000, 10000}, kPercent, kPercent, 0, 0, 1},
  };
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    filtertest::HostedFilter hosted(uint32_t(kFilterID), distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // The unique_ptr owns this second shell, which is separate from the hosted one. The rows
    // pointer below is read from it, so the shell must outlive those reads.
    const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(kFilterID, false));
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->GetNumberOfParams(), 76);
    const AEParamInfo* rows = shell->GetAEParamInfoArray();
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    const testhost::ParamStore& params = hosted.effect.Params();
    // Final Cut is not given every shared row.
    ASSERT_GE(params.Count(), 9);
    EXPECT_STREQ(rows[1].mName, "KRV Split 2");
    EXPECT_EQ(uint32_t(params.Declared(1).uu.id), 0x840013u);
    for (const OwnRow& r : kRows) {
      if (!limited) {
        distorttest::ExpectOwnRow(rows, params, map, r, limited);
        continue;
      }
      // Final Cut has no arbitrary-data controls: "Curve Shape" is not declared there, and the
      // rows after it move up.
      distorttest::ExpectTableRow(rows, r);
      ExpectDescription(map, r.id, r.type, r.valid, r.limitedSlider, r.dephault, r.word);
    }
    // "Curve Shape": listed collapsed, but a curve of type 40 opens expanded. Its control reads
    // the default shape, the smooth bump, from the description's float.
    distorttest::ExpectTableRow(rows, {7, kCurveShapeID, kCurveShapeID, "Curve Shape", kCurve, {}, {}, {}, 0, 0, 1});
    if (!limited) {
      EXPECT_EQ(uint32_t(params.Declared(7).uu.id), kCurveShapeID);
      EXPECT_EQ(params.Declared(7).param_type, PF_Param_ARBITRARY_DATA);
      EXPECT_EQ(params.Declared(7).flags & PF_ParamFlag_START_COLLAPSED, 0);
    }
    // The default is compared as a raw 32-bit word, hence the bit_cast: 6.0f has to arrive as the
    // bits 0x40C00000, not as the integer 6.
    ExpectDescription(map, kCurveShapeID, kCurve, {}, {}, 0, std::bit_cast<uint32_t>(6.0f));
    EXPECT_EQ(map.Find(kCurveShapeID)->mReservedFlag, 1);
    ExpectDescription(map, pixelchooser::kBlurMatteID, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    EXPECT_EQ(rows[9].mParamID, 0x400828u);
    EXPECT_EQ(rows[45].mParamID, 0x400829u);
    EXPECT_EQ(rows[46].mParamID, 0x610021u);
    EXPECT_EQ(rows[75].mParamID, 0x61001Cu);
    for (int i = 46; i < 76; ++i) {
      if (rows[i].mParamID != pixelchooser::kShapeID) continue;
      EXPECT_EQ(rows[i].mNumber, 10);
      const std::string items = rows[i].mText;
      // The items are separated by '|', so the text after the last separator is the last choice.
      // If there were no separator, rfind would give npos, adding 1 would wrap to 0, and the whole
      // text would be compared.
      EXPECT_EQ(items.substr(items.rfind('|') + 1), "Distance to Line");
    }
    hosted.Finish();
  }
}

// The size must match exactly: 1044 bytes count as a legacy record and 1043 do not. The shell
// neither discards the record nor offers to read it as version 1 data, so it stays available for
// the filter to use.
TEST_F(Split2Controls, TheLegacyRecordIsKeptForTheFilter) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The questions are asked inside a host call on the hosted shell. The casts are to a reference,
  // so a shell that is not an AEPixelChooserFilter throws std::bad_cast instead of giving a null
  // pointer.
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_FALSE(shell.CanReadVersion1SequenceData());
    EXPECT_FALSE(shell.DiscardLegacySequenceData());
    EXPECT_EQ(shell.GetLegacySeqDataLength(), 1044);
    EXPECT_TRUE(shell.HasLegacySeqData(1044));
    EXPECT_FALSE(shell.HasLegacySeqData(1043));
    // The chooser's base answers: the new chooser scheme with sequence data.
    EXPECT_TRUE(dynamic_cast<AEPixelChooserFilter&>(shell).HasMotionTracker());
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(shell).GetPCSpecialControlNumber(), -1);
  });
  hosted.Finish();
}

TEST_F(Split2Controls, WidgetsOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // One widget is expected for each split. They differ in parameter, colour and the sign of the
  // last value, 15 against -15.
  const std::vector<Widget> widgets = {{'o', int(kSplit1ID), 0, -1, kOverlayColorRed, 15},
                                       {'o', int(kSplit2ID), 0, -1, kOverlayColorBlue, -15}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, widgets);
  hosted.Finish();
}

TEST_F(Split2Controls, TheTrackerDrivesTheChoosersPointOrEitherEnd) {
  // The menu items and the identifiers pair up by position: "None" with 0, "PixelChooser" with the
  // chooser's first point, "Split2 From" with Point A and "Split2 To" with Point B. Reordering one
  // list means reordering the other.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Split2 From|Split2 To",
                                   {0, pixelchooser::kPoint1ID, kPointAID, kPointBID});
}

}  // namespace
