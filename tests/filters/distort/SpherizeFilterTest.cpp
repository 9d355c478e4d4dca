// What "KRV Spherize" offers around its parameters: its descriptions, with wider sliders where
// the host keeps values inside them, the chooser's centre, the widgets with and without "Show
// Overlay Controls", the tracker's "Apply" targets, and "Width" enabled while it does not
// follow "Height", with the host's utilities given back within each call.
#include <gtest/gtest.h>

#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/spherize/SpherizeFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace SpherizeFilterNS;
using distorttest::Widget;
using distorttest::Widgets;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

class SpherizeControls : public filtertest::FilterHostTest {};

TEST_F(SpherizeControls, DescriptionsAsPublishedLimitedOrNot) {
  using distorttest::ExpectDescription;
  using distorttest::Range;
  constexpr uint8_t kSlider = 0, kPoint = 2, kPointY = 3, kCheckbox = 17;
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter&, FilterShell& shell, const ParamDescription& map, bool limited) {
    const Range size = limited ? Range{0, 300} : Range{0, 100};
    ExpectDescription(map, 0x84002E, kCheckbox, {}, {}, 0, 1);
    ExpectDescription(map, kCenterID, kPoint, Range{0, 1}, Range{0, 1}, 0.5f);
    ExpectDescription(map, kCenterID + 1, kPointY, Range{0, 1}, Range{0, 1}, 0.5f);
    ExpectDescription(map, kWidthFollowsHeightID, kCheckbox, {}, {}, 0, 1);
    ExpectDescription(map, kClipToSphereID, kCheckbox, {}, {}, 0, 0);
    ExpectDescription(map, kHeightID, kSlider, Range{0, 1000}, size, 50);
    ExpectDescription(map, kWidthID, kSlider, Range{0, 1000}, size, 50);
    ExpectDescription(map, kDepthID, kSlider, Range{-100, 100}, Range{-100, 100}, 0);
    ExpectDescription(map, pixelchooser::kBlurMatteID, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    ExpectDescription(map, distortfamily::kUndistortID, kSlider, Range{-1000, 1000},
                      limited ? Range{-300, 300} : Range{0, 100}, 0);
    // "Distance to Effect Center" of the chooser centres on "Center", control 3.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(shell).GetPCSpecialControlNumber(), 3);
  });
}

TEST_F(SpherizeControls, WidgetsOnlyWithShowOverlayControls) {
  const Widget depth{'o', int(kDepthID), 0, int(kCenterID), kOverlayColorBlue, -15};
  const struct {
    bool follows;
    std::vector<Widget> widgets;
  } cases[] = {
      {true, {{'o', int(kHeightID), 0, int(kCenterID), kOverlayColorRed, 15}, depth}},
      {false, {{'x', int(kWidthID), int(kHeightID), int(kCenterID), kOverlayColorRed, -1000}, depth}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.follows);
    filtertest::HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(kWidthFollowsHeightID, c.follows);
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, c.widgets);
    hosted.Finish();
  }
}

TEST_F(SpherizeControls, TheTrackerDrivesTheChoosersPointOrTheCentre) {
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Center", {0, pixelchooser::kPoint1ID, kCenterID});
}

// The checkbox is supervised, so "Width" follows each change of it at once, as well as every
// update of the controls.
TEST_F(SpherizeControls, WidthIsEnabledExactlyWhileItDoesNotFollowHeight) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_NE(hosted.Declared(kWidthFollowsHeightID).flags & PF_ParamFlag_SUPERVISE, 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kWidthID));
  for (bool follows : {false, true, false, true}) {
    SCOPED_TRACE(follows);
    hosted.SetCheckbox(kWidthFollowsHeightID, follows);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kWidthID), !follows);
    EXPECT_STREQ(hosted.Declared(kWidthID).name, "Width");
  }
  hosted.ChangeCheckbox(kWidthFollowsHeightID, false);
  EXPECT_TRUE(hosted.Enabled(kWidthID));
  hosted.ChangeCheckbox(kWidthFollowsHeightID, true);
  EXPECT_FALSE(hosted.Enabled(kWidthID));
  hosted.Finish();
}

}  // namespace
