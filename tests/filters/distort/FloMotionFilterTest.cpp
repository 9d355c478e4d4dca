// What "KRV Flo Motion" answers around its parameters: its own rows and descriptions (limited
// or not), the identifiers the host stores, the tracker's, chooser's and Beat Reactor's groups
// in their places, its constants and out flags, the knots as the tracker's targets, the two
// ovals, and the supervision of the chooser's and the reactor's controls.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/flomotion/FloMotionFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "reactor/ReactorParamIds.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using namespace FloMotionFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Checks the filter's control side without rendering. The first test reads the raw table from a
// standalone instance and the declarations and descriptions from a hosted one; the others cover
// what the reactor and tracker may drive, the overlay ovals and the enabling of controls.
// Identifiers tie these together, since a control's row, its popup item and its oval must all name
// the same one. Questions whose answer depends on the host or on current values are put to the
// hosted filter, after Setup.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kPopup = 18;
constexpr Range kUnit{0, 1}, kAmount{-16, 16};

// Rows 2 to 11 without a gap, so the tracker's group starts at 12. The third value counts 1 to 8
// through the filter's particular rows; the first and last rows repeat their identifier there
// instead.
const OwnRow kOwnRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kFineControlsID, 1, "Fine Controls", kCheckbox, {}, {}, {}, 0, 0},
    {4, kKnot1ID, 2, "Knot 1", kPoint, kUnit, kUnit, kUnit, 0.25f, 0, 2, 0x20, 0.25f},
    {5, kKnot1AmountID, 3, "Knot 1 Amount", kSlider, kAmount, Range{-1, 1}, Range{-4, 4}, 0, 0, 2},
    {6, kKnot2ID, 4, "Knot 2", kPoint, kUnit, kUnit, kUnit, 0.75f, 0, 2, 0x20, 0.75f},
    {7, kKnot2AmountID, 5, "Knot 2 Amount", kSlider, kAmount, Range{-1, 1}, Range{-4, 4}, 0, 0, 2},
    {8, kWrapEdgesID, 6, "Wrap Edges", kCheckbox, {}, {}, {}, 0, 1},
    {9, kAntiAliasingID, 7, "Anti-Aliasing", kPopup, {}, {}, {}, 0, unsigned(kAntiAliasLow), 3},
    {10, kFalloffID, 8, "Falloff", kSlider, Range{0.001f, 10}, Range{0.001f, 10}, Range{0.001f, 10}, 1, 0, 3},
    {11, distortfamily::kUndistortID, distortfamily::kUndistortID, "Undistort", kSlider, Range{-1000, 1000},
     Range{0, 100}, Range{-300, 300}, 0, 0, 1},
};

class FloMotionControls : public filtertest::FilterHostTest {};

TEST_F(FloMotionControls, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    filtertest::HostedFilter hosted(uint32_t(kFilterID), distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
    ASSERT_NE(f, nullptr);
    // 12 rows up to the tracker, then 37, 30 and 68 for the tracker, chooser and reactor, make
    // 147. The check is fatal because rows is indexed afterwards.
    ASSERT_EQ(f->GetNumberOfParams(), 147);
    const AEParamInfo* rows = f->GetAEParamInfoArray();
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    const testhost::ParamStore& params = hosted.effect.Params();

    distorttest::ExpectHeaderAndOwnRows(*f, params, map, "KRV Flo Motion", kOwnRows, limited);
    // Changing an unsupervised parameter makes the host send no change notification, so none of
    // these rows may count on one.
    for (const OwnRow& r : kOwnRows) EXPECT_EQ(params.Declared(r.row).flags & PF_ParamFlag_SUPERVISE, 0) << r.name;
    EXPECT_STREQ(rows[9].mText, "Low|Medium|High");
    distorttest::ExpectDescription(map, pixelchooser::kBlurMatteID, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    distorttest::ExpectTrackerChooserReactorRows(rows, 12, 147, "Unused|Knot 1 Amount|Knot 2 Amount|Undistort");
    // 147 is one past the last row, and the answer there is 0, not an identifier.
    EXPECT_EQ(f->MapControlID(147), 0);

    EXPECT_STREQ(f->GetFilterName(), "KRV Flo Motion");
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Distort");
    EXPECT_EQ(f->GetFilterNameStringID(), 219);
    EXPECT_TRUE(f->HasAudioReactor());
    EXPECT_TRUE(f->NeedsTransparentDestImage());
    EXPECT_EQ(f->GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(f->GetFieldRenderPopupContent(), 2);
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPCSpecialControlNumber(), -1);
    // The standalone instance ends here, and rows, which was obtained from it, is not used below.
    f.reset();
    // Asked of the hosted shell within a call because the answer varies with the host: the
    // Premiere profile below lacks the bit 0x100000 and keeps 0x4.
    filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x100004)); });
    hosted.Finish();
  }
  filtertest::HostedFilter premiere(uint32_t(kFilterID), testhost::HostProfile::Premiere(7, 0));
  ASSERT_EQ(premiere.dispatcher.Setup(), 0);
  filtertest::InCall(premiere, [](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x4)); });
  premiere.Finish();
}

TEST_F(FloMotionControls, TheReactorDrivesTheAmountsAndUndistort) {
  // Order matters: the entries line up with the reactor's popup "Unused|Knot 1 Amount|Knot 2
  // Amount|Undistort", so item 2 stands for kKnot2AmountID and the leading 0 for "Unused".
  const std::vector<uint32_t> reactive(std::begin(s_ReactiveParamArray), std::end(s_ReactiveParamArray));
  EXPECT_EQ(reactive, (std::vector<uint32_t>{0, kKnot1AmountID, kKnot2AmountID, 0x7A0008}));
}

TEST_F(FloMotionControls, TheTrackerDrivesTheChoosersPointOrAKnot) {
  // The texts and identifiers are matched by position; "None" is item 0 and drives 0.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Knot 1|Knot 2",
                                   {0, pixelchooser::kPoint1ID, kKnot1ID, kKnot2ID});
}

TEST_F(FloMotionControls, AnOvalRoundEachKnotOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Each oval joins a knot's amount with the same knot's point, red for the first and blue for the
  // second, so crossed identifiers would fail.
  const std::vector<distorttest::Widget> ovals = {
      {'o', int(kKnot1AmountID), 0, int(kKnot1ID), kOverlayColorRed, 0.0f},
      {'o', int(kKnot2AmountID), 0, int(kKnot2ID), kOverlayColorBlue, 0.0f}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, ovals);
  hosted.Finish();
}

// The chooser's own controls are supervised; each update enables the reactor's controls after
// "Enable Beat Reactor", with the host's utilities given back within the call.
TEST_F(FloMotionControls, SupervisionFollowsTheChooserAndTheReactorsSwitch) {
  filtertest::HostedFilter hosted(kFilterID);
  // Switched on before Setup, so that suites taken during setup are held to the rule as well.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  int chooserSupervised = 0;
  // The chooser's rows: 12 + 37 = 49 is the first and 49 + 30 - 1 = 78 the last.
  for (int i = 49; i <= 78; ++i) chooserSupervised += (hosted.effect.Params().Declared(i).flags & PF_ParamFlag_SUPERVISE) != 0;
  EXPECT_GT(chooserSupervised, 0);
  // The third pass shows that controls once disabled are enabled again. The knot's amount must
  // stay enabled throughout, as the switch concerns the reactor alone.
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    hosted.SetCheckbox(GEN2::kBREnable, on);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(GEN2::kBRGroupStart), on);
    EXPECT_TRUE(hosted.Enabled(kKnot1AmountID));
  }
  hosted.SetCheckbox(GEN2::kBREnable, false);
  // The loop left the reactor's group enabled and UpdateParamsUI is not called again, so the group
  // can be found disabled only if handling a change to this tracker control also refreshes the
  // reactor's controls.
  hosted.ChangeCheckbox(AEMotionTrackerFilter::kClearRenderCacheID, true);
  EXPECT_FALSE(hosted.Enabled(GEN2::kBRGroupStart));
  hosted.Finish();
}

}  // namespace
