// What "KRV Tiler" answers around its parameters: the own rows and descriptions (limited or
// not) with the two described-only values, the identifiers the host stores, the shared groups
// in their places, the output flags, the tracker driving "Center" alone, the widgets, and one
// common "Scale" while "Lock Scale" is on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortReactorCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/AEPixelChooserFilter.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/tiler/TilerFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace TilerFilterNS;
using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;
using distorttest::Widget;
using distorttest::Widgets;

// The value is never read. Calling sParamArray() ties this test to the unit that defines it, so a
// linker drawing on a static library cannot leave that unit out.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kPopup = 18, kPercentSlider = 39;
constexpr Range kUnit{0, 1};

// The first value is the row index, 2 to 11, without gaps. The third differs from the second only
// for "Scale X", "Center" and "Blend with Original", which use 1, 2 and 3. For the popups the last
// number equals the count of items in the text tested below: 5 for "Flip", 3 for "Transparency".
const OwnRow kOwn[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kScaleXID, 1, "Scale X", kSlider, kUnit, kUnit, kUnit, 1, 0, 2},
    {4, kScaleYID, kScaleYID, "Scale Y", kSlider, kUnit, kUnit, kUnit, 1, 0, 2},
    {5, kLockScaleID, kLockScaleID, "Lock Scale", kCheckbox, {}, {}, {}, 0, 1, 2},
    {6, kCenterID, 2, "Center", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
    {7, kSoftnessID, kSoftnessID, "Softness", kSlider, Range{0, 10}, Range{0, 2}, Range{0, 4}, 1, 0, 2},
    {8, kFlipID, kFlipID, "Flip", kPopup, {}, {}, {}, 0, 0, 5},
    {9, kTransparencyID, kTransparencyID, "Transparency", kPopup, {}, {}, {}, 0, 0, 3},
    {10, kBlendWithOriginalID, 3, "Blend with Original", kPercentSlider, kUnit, kUnit, kUnit, 0, 0, 1},
    {11, 0x7A0008, 0x7A0008, "Undistort", kSlider, Range{-1000, 1000}, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
};

class TilerControls : public filtertest::FilterHostTest {};

TEST_F(TilerControls, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& f,
                                                   const ParamDescription& map, bool limited) {
    // Must hold before the rest runs: the loop below indexes rows 0 to 146 and would read past the
    // end of a shorter array.
    ASSERT_EQ(f.GetNumberOfParams(), 147);
    const AEParamInfo* rows = f.GetAEParamInfoArray();
    const testhost::ParamStore& params = hosted.effect.Params();

    distorttest::ExpectHeaderAndOwnRows(f, params, map, "KRV Tiler", kOwn, limited);
    // An item's position, counted from 0, is the number TilerSettings::flip holds: "Unfold" is 3,
    // which mirrors both columns and rows. Reordering the text would change what each value
    // renders.
    EXPECT_STREQ(rows[8].mText, "Repeat|Checker Flip H|Checker Flip V|Unfold|Checker 180");
    // The item names the tiles that are cleared, not those kept.
    EXPECT_STREQ(rows[9].mText, "None|Odd Checkers|Even Checkers");
    ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    // Described for the renderer; no row shows them.
    ExpectDescription(map, kVerticalFactorID, kSlider, Range{1, 10000}, limited ? Range{5, 2000} : Range{10, 1000}, 100);
    // The defaults 100 and 5 are repeated in TilerSettings, so change both together. The box limit
    // caps the half-size: at scale 0.05, 0.5 / 0.05 gives 10, cut to 5.
    ExpectDescription(map, kBoxLimitID, kSlider, Range{0.5f, 20}, Range{0.5f, 10}, 5);
    for (int i = 0; i < 147; ++i) {
      EXPECT_NE(rows[i].mParamID, kVerticalFactorID) << i;
      EXPECT_NE(rows[i].mParamID, kBoxLimitID) << i;
    }

    // Row 12 follows the last row of kOwn; a row added there moves this start and the total of
    // 147.
    distorttest::ExpectTrackerChooserReactorRows(rows, 12, 147, "Unused|Scale|Center X|Center Y|Undistort");

    EXPECT_STREQ(f.GetFilterName(), "KRV Tiler");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Distort");
    EXPECT_TRUE(f.HasAudioReactor());
    // The cast to a reference throws if the filter is not an AEPixelChooserFilter, which fails the
    // test.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPixelChooserOptions(), 1344u);
    // The number is the row index of "Center" in kOwn, so a row inserted before it changes this
    // value too.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPCSpecialControlNumber(), 6) << "Center";
  });
}

TEST_F(TilerControls, OutFlagsOnAfterEffectsAndPremiereAndTheCallbacks) {
  distorttest::ExpectAudioOutFlagsAndCallbacks(kFilterID);
}

// No "PixelChooser" item: item 1 is "Center".
TEST_F(TilerControls, TheTrackerDrivesTheCentreAlone) {
  // Text items and identifiers pair up by position: "None" with 0, "Center" with kCenterID.
  distorttest::ExpectTrackerDrives(kFilterID, "None|Center", {0, kCenterID});
}

// Locked, the scale widget carries kScaleXID alone; unlocked, it changes kind and carries both
// scale identifiers. The softness widget is the same in both cases.
TEST_F(TilerControls, WidgetsOnlyWithShowOverlayControls) {
  const Widget softness{'o', int(kSoftnessID), 0, int(kCenterID), kOverlayColorBlue, -15};
  const struct {
    bool locked;
    std::vector<Widget> widgets;
  } cases[] = {
      {true, {{'o', int(kScaleXID), 0, int(kCenterID), kOverlayColorRed, 15}, softness}},
      {false, {{'x', int(kScaleXID), int(kScaleYID), int(kCenterID), kOverlayColorRed, -1000}, softness}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked);
    filtertest::HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(kLockScaleID, c.locked);
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, c.widgets);
    hosted.Finish();
  }
}

TEST_F(TilerControls, LockScaleShowsOneScaleAndReleasesTheUtilities) {
  filtertest::HostedFilter hosted(kFilterID);
  // Set before Setup, so the requirement already holds for the first call.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // After Effects reports a user's change only for supervised parameters; without the flag a click
  // on "Lock Scale" would not reach the filter.
  EXPECT_NE(hosted.Declared(kLockScaleID).flags & PF_ParamFlag_SUPERVISE, 0);
  // Nothing has been changed yet: "Lock Scale" is on by default, so the first update must already
  // disable "Scale Y" and rename "Scale X".
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kScaleYID));
  EXPECT_STREQ(hosted.Declared(kScaleXID).name, "Scale");
  // Starts with false because the default is locked, which makes each step a real change; the
  // second round shows that the renaming can be undone and repeated.
  for (bool locked : {false, true, false, true}) {
    SCOPED_TRACE(locked);
    // No UpdateParamsUI call follows, so the change itself must bring about the names and enabled
    // states checked next.
    hosted.ChangeCheckbox(kLockScaleID, locked);
    EXPECT_EQ(hosted.Enabled(kScaleYID), !locked);
    EXPECT_TRUE(hosted.Enabled(kScaleXID));
    EXPECT_STREQ(hosted.Declared(kScaleXID).name, locked ? "Scale" : "Horizontal Scale");
    EXPECT_STREQ(hosted.Declared(kScaleYID).name, "Vertical Scale");
  }
  hosted.Finish();
}

}  // namespace
