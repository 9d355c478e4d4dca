// What "KRV Bend It" answers around its parameters: its own rows and descriptions (limited or
// not), the identifiers the host stores, the tracker's and the Beat Reactor's groups in their
// places with no chooser between them, its constants, the tracker's "Start" and "End", the
// widget, and the supervision with the host's utilities given back within each call.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/AEPixelChooserFilter.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bendit/BendItFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "reactor/ReactorParamIds.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace BendItFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Nothing reads this value. The call to sParamArray() refers to the filter's own code, while the
// tests below mostly name the filter by its identifier.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

// These numbers fill the type column of kOwnRows.
constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kPopup = 18;
// Points are fractions of the layer, hence 0 to 1: the default of "End", 1.0 and 0.5, lies on the
// right edge at half height.
constexpr Range kUnit{0, 1}, kPercent{-100, 100};

// The first number is the row, which also indexes the host's declared parameters. These rows must
// stay contiguous up to 7, because the tracker's group is expected at row 8.
const OwnRow kOwnRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kStartID, 1, "Start", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
    {4, kEndID, 2, "End", kPoint, kUnit, kUnit, kUnit, 1.0f, 0, 2, 0x20, 0.5f},
    {5, kBendID, 3, "Bend", kSlider, kPercent, kPercent, kPercent, 0, 0, 2},
    {6, kRenderPrestartID, 4, "Render Prestart", kPopup, {}, {}, {}, 0, unsigned(kPrestartBend), 4},
    {7, kDistortID, 5, "Distort", kPopup, {}, {}, {}, 0, unsigned(kDistortLegal), 2},
};

class BendItControls : public filtertest::FilterHostTest {};

TEST_F(BendItControls, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    filtertest::HostedFilter hosted(uint32_t(kFilterID), distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
    ASSERT_NE(f, nullptr);
    // Six own rows (2 to 7), 37 from the tracker (8 to 44) and 68 from the reactor (45 to 112)
    // follow the first two: 2 + 6 + 37 + 68 = 113.
    ASSERT_EQ(f->GetNumberOfParams(), 113);
    const AEParamInfo* rows = f->GetAEParamInfoArray();
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    const testhost::ParamStore& params = hosted.effect.Params();

    distorttest::ExpectHeaderAndOwnRows(*f, params, map, "KRV Bend It", kOwnRows, limited);
    // Without the supervise flag the host sends no parameter-changed command when one of these
    // controls is edited.
    for (const OwnRow& r : kOwnRows) EXPECT_EQ(params.Declared(r.row).flags & PF_ParamFlag_SUPERVISE, 0) << r.name;
    EXPECT_STREQ(rows[6].mText, "None|Static|Bend|Mirror");
    EXPECT_STREQ(rows[7].mText, "Legal|Extended");
    // The tracker's group, then at once the Beat Reactor's: no chooser rows.
    EXPECT_EQ(rows[8].mParamID, 0x400828u);
    EXPECT_EQ(rows[44].mParamID, 0x400829u);
    EXPECT_EQ(rows[45].mParamID, 0xCA4u);
    EXPECT_EQ(rows[112].mParamID, 0xBBAu);
    // The upper 16 bits tell the groups apart: 0x400828 gives 0x40, and a chooser row would give
    // 0x61.
    for (int row = 0; row < 113; ++row) EXPECT_NE(rows[row].mParamID >> 16, 0x61u) << "row " << row;
    // 113 is one past the last row, and such an index answers 0.
    EXPECT_EQ(f->MapControlID(113), 0);

    EXPECT_STREQ(f->GetFilterName(), "KRV Bend It");
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Distort");
    EXPECT_EQ(f->GetFilterNameStringID(), 193);
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter*>(f.get()), nullptr);
    // The cast to a reference throws if the registry built another class, so it checks the type as
    // well.
    EXPECT_EQ(dynamic_cast<BendItFilter&>(*f).UsesNewPCScheme(), true);
    EXPECT_TRUE(f->HasMotionTracker());
    EXPECT_TRUE(f->HasAudioReactor());
    EXPECT_TRUE(f->NeedsTransparentDestImage());
    EXPECT_EQ(f->GetNumberRTLayersinAVX(), 2);
    EXPECT_FALSE(f->HasSplitScreenAuto());
    f.reset();
    filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x100004)); });
    hosted.Finish();
  }
  // The Premiere answer differs in one bit: 0x100004 without 0x100000 is 0x4.
  filtertest::HostedFilter premiere(uint32_t(kFilterID), testhost::HostProfile::Premiere(7, 0));
  ASSERT_EQ(premiere.dispatcher.Setup(), 0);
  filtertest::InCall(premiere, [](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x4)); });
  premiere.Finish();
}

TEST_F(BendItControls, TheTrackerDrivesStartOrEnd) {
  // The identifiers stand in the order of the popup's entries, with 0 for "None", so choice 1 is
  // "Start" and choice 2 is "End".
  distorttest::ExpectTrackerDrives(kFilterID, "None|Start|End", {0, kStartID, kEndID});
}

TEST_F(BendItControls, AnOvalFollowingBendOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // One widget is expected, tied to "Bend"; "Start" and "End" have no entry in the list.
  const std::vector<distorttest::Widget> oval = {{'o', int(kBendID), 0, -1, kOverlayColorRed, 0.0f}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, oval);
  hosted.Finish();
}

// The tracker's rules, then the Beat Reactor's: its controls follow "Enable Beat Reactor".
TEST_F(BendItControls, SupervisionEnablesTheReactorsControlsWithItsSwitch) {
  filtertest::HostedFilter hosted(kFilterID);
  // Set before Setup, so that the setup commands are held to the balance too.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The second true shows that controls once disabled are enabled again.
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    hosted.SetCheckbox(GEN2::kBREnable, on);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(GEN2::kBRGroupStart), on);
    EXPECT_TRUE(hosted.Enabled(kBendID));
  }
  // The loop ends with the group enabled and this line only stores the value. The group can
  // therefore become disabled only through the change that follows, which is made to a tracker
  // control and must still apply the reactor's rules.
  hosted.SetCheckbox(GEN2::kBREnable, false);
  hosted.ChangeCheckbox(AEMotionTrackerFilter::kClearRenderCacheID, true);
  EXPECT_FALSE(hosted.Enabled(GEN2::kBRGroupStart));
  hosted.Finish();
}

}  // namespace
