// What Twirl, Lens and Bulge offer around their parameters: the tracker's "Apply" items and
// the points they drive, the composition-window widgets with and without "Show Overlay
// Controls", and Bulge's "Width" following "Width Follows Height".
#include <gtest/gtest.h>

#include <vector>

#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace {

// Calling the three table functions makes this binary refer to the filters' code, so a linker that
// takes only referenced objects from a library still brings the classes in. Nothing reads the sum,
// hence maybe_unused.
[[maybe_unused]] const size_t kLinked =
    KRVTwirlFilterNS::sParamArray().size() + LensFilterNS::sParamArray().size() + KRVBulgeFilterNS::sParamArray().size();

class DistortControls : public filtertest::FilterHostTest {};

using distorttest::Widget;
using distorttest::Widgets;

// Bulge has two rows because its second widget depends on a checkbox: with "Width Follows Height"
// untouched it is an 'o' on 0x8E005C, and switched off it becomes an 'x' over 0x8E005D and
// 0x8E005C. The red widget is the same in both.
TEST_F(DistortControls, EachFilterRegistersItsWidgetsOnlyWithShowOverlayControls) {
  const struct {
    uint32_t id;
    std::vector<std::pair<uint32_t, bool>> checkboxes;
    std::vector<Widget> widgets;
  } cases[] = {
      {240, {}, {{'r', 0x8E005F, 0, 0x8E0061, kOverlayColorRed, 0}, {'o', 0x8E0060, 0, 0x8E0061, kOverlayColorBlue, 0}}},
      {230, {}, {{'o', 0x8E0011, 0, 0x8E000F, kOverlayColorRed, 15}, {'o', 0x8E0012, 0, 0x8E000F, kOverlayColorBlue, -15}}},
      {225, {}, {{'o', 0x8E005E, 0, 0x8E0059, kOverlayColorRed, 15}, {'o', 0x8E005C, 0, 0x8E0059, kOverlayColorBlue, -15}}},
      {225,
       {{KRVBulgeFilterNS::kWidthFollowsHeightID, false}},
       {{'o', 0x8E005E, 0, 0x8E0059, kOverlayColorRed, 15}, {'x', 0x8E005D, 0x8E005C, 0x8E0059, kOverlayColorBlue, -1000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // A new host for each row keeps the checkbox set in one Bulge case from reaching another.
    filtertest::HostedFilter hosted(c.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (const auto& [id, on] : c.checkboxes) hosted.SetCheckbox(id, on);
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, c.widgets);
    hosted.Finish();
  }
}

TEST_F(DistortControls, TheTrackerDrivesTheChoosersPointOrTheFiltersCentre) {
  const struct {
    uint32_t id;
    const char* items;
    uint32_t centre;
  } cases[] = {
      {240, "None|PixelChooser|Twirl Center", 0x8E0061},
      {230, "None|PixelChooser|Center", 0x8E000F},
      {225, "None|PixelChooser|Center", 0x8E0059},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    // The identifiers stand in the order of the popup's items: "None" drives 0, "PixelChooser" the
    // chooser's first point, and the last item the filter's own centre.
    distorttest::ExpectTrackerDrives(c.id, c.items, {0, pixelchooser::kPoint1ID, c.centre});
  }
}

TEST_F(DistortControls, BulgeEnablesWidthExactlyWhileItDoesNotFollowHeight) {
  using namespace KRVBulgeFilterNS;
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // After Effects reports a change of a control to the effect only when it is supervised, and
  // Width's state hangs on that report.
  EXPECT_NE(hosted.Declared(kWidthFollowsHeightID).flags & PF_ParamFlag_SUPERVISE, 0);
  // This refresh comes before any change, so the next check sees the default state: the checkbox
  // is on and Width is disabled.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kWidthID));
  // Starting with false leaves the default, and the second false shows that Width comes back after
  // having been disabled.
  for (bool follows : {false, true, false}) {
    hosted.ChangeCheckbox(kWidthFollowsHeightID, follows);
    EXPECT_EQ(hosted.Enabled(kWidthID), !follows);
    EXPECT_STREQ(hosted.Declared(kWidthID).name, "Width");
  }
  hosted.Finish();
}

// Lens and Twirl supervise nothing of their own; the chooser's own controls are not marked
// by them either.
TEST_F(DistortControls, OnlyBulgeMarksAControlOfItsOwnSupervised) {
  for (uint32_t id : {240u, 230u, 225u}) {
    SCOPED_TRACE(id);
    filtertest::HostedFilter hosted(id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const testhost::ParamStore& params = hosted.effect.Params();
    // Rows 0 and 1, the input layer and the preset header, are skipped.
    for (int i = 2; i < 8; ++i) {
      const bool supervised = (params.Declared(i).flags & PF_ParamFlag_SUPERVISE) != 0;
      // The identifier compared is the stored one. Lens and Twirl also store a control as 2, so
      // the filter's id has to be part of the condition.
      EXPECT_EQ(supervised, id == 225 && params.Declared(i).uu.id == 2) << params.Declared(i).name;
    }
    hosted.Finish();
  }
}

}  // namespace
