// "KRV Power Pin" around its renderer: the table row by row with its descriptions and the
// identifiers the host keeps them under, "Resize Output" only where the host enlarges
// outputs, the constant answers, the supervision of "Unstretch" and "Resize Output", the
// tracker's targets and the one widget.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/powerpin/PinnedFrame.h"
#include "filters/distort/powerpin/PowerPinFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace PowerPinFilterNS;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint32_t kId = uint32_t(kFilterID);
constexpr uint32_t kShowOverlayID = 0x84002E, kUndistortID = 0x7A0008, kChooserRowID = 0x610021;
constexpr uint8_t kPoint = 2, kSlider = 0, kCheckbox = 17, kFraction = 39, kExpandCheckbox = 34;

using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;

constexpr Range kUnit{0, 1};

// Final Cut keeps only "Undistort"'s slider within other bounds, -300 to 300.
const OwnRow kRows[] = {
    {2, kShowOverlayID, kShowOverlayID, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kTopLeftID, 2, "Top Left", kPoint, kUnit, kUnit, kUnit, 0, 0, 2, 0x20, 0},
    {4, kTopRightID, 3, "Top Right", kPoint, kUnit, kUnit, kUnit, 1, 0, 2, 0x20, 0},
    {5, kBottomLeftID, 4, "Bottom Left", kPoint, kUnit, kUnit, kUnit, 0, 0, 2, 0x20, 1},
    {6, kBottomRightID, 5, "Bottom Right", kPoint, kUnit, kUnit, kUnit, 1, 0, 2, 0x20, 1},
    {7, kPerspectiveID, 6, "Perspective", kFraction, kUnit, kUnit, kUnit, 1, 0, 2},
    {8, kUnstretchID, 7, "Unstretch", kCheckbox, {}, {}, {}, 0, 0, 2},
    {9, kUndistortID, kUndistortID, "Undistort", kSlider, Range{-1000, 1000}, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
    {10, kResizeOutputID, kResizeOutputID, "Resize Output", kExpandCheckbox, {}, {}, {}, 0, 1, 2},
};

class PowerPinFilterTest : public filtertest::FilterHostTest {};

TEST_F(PowerPinFilterTest, RowsDescriptionsAndStoredIdentifiersAsPublished) {
  for (bool finalCut : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(finalCut));
    filtertest::HostedFilter hosted(kId, distorttest::DescribingHost(finalCut));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(kFilterID, false));
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->GetNumberOfParams(), 78);
    const AEParamInfo* rows = shell->GetAEParamInfoArray();
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    const testhost::ParamStore& params = hosted.effect.Params();
    EXPECT_EQ(rows[1].mParamID, 1u);
    EXPECT_STREQ(rows[1].mName, "KRV Power Pin");
    EXPECT_EQ(uint32_t(params.Declared(1).uu.id), 0x840013u);
    for (const OwnRow& r : kRows) {
      SCOPED_TRACE(r.name);
      // The host enlarges no output in Final Cut: "Resize Output" is off and not shown there.
      const bool resize = r.id == kResizeOutputID;
      EXPECT_EQ(hosted.Has(r.id), !(resize && finalCut));
      if (resize && finalCut) {
        distorttest::ExpectTableRow(rows, r);
        ExpectDescription(map, r.id, r.type, {}, {}, 0, 0);
        continue;
      }
      distorttest::ExpectOwnRow(rows, params, map, r, finalCut);
      const PF_ParamDef declared = hosted.Declared(r.id);
      EXPECT_EQ(uint32_t(declared.uu.id), r.stored);
      const bool supervised = r.id == kUnstretchID || r.id == kResizeOutputID;
      // Final Cut supervises no control.
      EXPECT_EQ((declared.flags & PF_ParamFlag_SUPERVISE) != 0, supervised && !finalCut);
      if (r.type == kFraction) {
        EXPECT_EQ(declared.param_type, PF_Param_FIX_SLIDER);
        EXPECT_NE(declared.u.fd.display_flags & PF_ValueDisplayFlag_PERCENT, 0) << "shown in percent";
      }
      if (r.type == kExpandCheckbox) {
        EXPECT_EQ(declared.u.bd.value, 1);
      }
    }
    // The family's "Blur Matte" wins over the chooser's; the tracker's and chooser's groups follow.
    ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    EXPECT_EQ(rows[11].mParamID, 0x400828u);
    EXPECT_EQ(rows[47].mParamID, 0x400829u);
    EXPECT_EQ(rows[48].mParamID, uint64_t(kChooserRowID));
    EXPECT_EQ(rows[77].mParamID, 0x61001Cu);
    hosted.Finish();
  }
}

TEST_F(PowerPinFilterTest, AnswersTheHostsQuestionsAsAnEnlargingTwoLayerEffect) {
  filtertest::HostedFilter hosted(kId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetMyOutFlags(), PF_OutFlags(0x200));
  EXPECT_EQ(shell->GetNumberRTLayersinAVX(), 2);
  EXPECT_TRUE(shell->NeedsTransparentDestImage());
  bool first = true, second = true;
  shell->HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_STREQ(shell->GetFilterCategory(), "KRV Distort");
  hosted.Finish();
}

// "Unstretch" turns off the pin mode's own controls; "Resize Output" in the pin mode takes
// "Undistort" and the chooser away. Every suite the supervision takes goes back within the call.
TEST_F(PowerPinFilterTest, UnstretchAndResizeOutputEnableTheOthers) {
  filtertest::HostedFilter hosted(kId);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const struct {
    uint32_t changed;
    bool unstretch, resize;
  } steps[] = {
      {kUnstretchID, false, true}, {kUnstretchID, true, true},  {kResizeOutputID, true, false},
      {kUnstretchID, false, false}, {kResizeOutputID, false, true}, {kUnstretchID, true, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "Unstretch " << s.unstretch << ", Resize Output " << s.resize);
    hosted.SetCheckbox(kUnstretchID, s.unstretch);
    hosted.SetCheckbox(kResizeOutputID, s.resize);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(s.changed)), 0);
    const bool resized = s.resize && !s.unstretch;
    EXPECT_EQ(hosted.Enabled(kResizeOutputID), !s.unstretch);
    EXPECT_EQ(hosted.Enabled(kPerspectiveID), !s.unstretch);
    EXPECT_EQ(hosted.Enabled(kUndistortID), !resized);
    EXPECT_EQ(hosted.Enabled(kChooserRowID), !resized);
    EXPECT_STREQ(hosted.Declared(kChooserRowID).name, "PixelChooser");
    EXPECT_STREQ(hosted.Declared(kResizeOutputID).name, "Resize Output");
  }
  hosted.Finish();
}

TEST_F(PowerPinFilterTest, TheTrackerDrivesThePinsOrTheChoosersPoint) {
  distorttest::ExpectTrackerDrives(kId, "None|PixelChooser|Top Left|Top Right|Bottom Left|Bottom Right",
                                   {0, pixelchooser::kPoint1ID, kTopLeftID, kTopRightID, kBottomLeftID, kBottomRightID});
}

// One handle for "Perspective" with no centre point; the pins are the host's point controls.
TEST_F(PowerPinFilterTest, OneWidgetForPerspectiveWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<distorttest::Widget> expected = {{'o', int(kPerspectiveID), 0, -1, kOverlayColorRed, 0.0f}};
  EXPECT_EQ(distorttest::Widgets(hosted), expected);
  hosted.SetCheckbox(kShowOverlayID, false);
  EXPECT_TRUE(distorttest::Widgets(hosted).empty());
  hosted.Finish();
}

// The frame around the pins on whole pixels; pins that are not numbers take no part, and pins
// beyond the host's coordinates stop at them instead of overflowing the frame's integers.
TEST(PinnedFrame, TheFlooredBoxOfThePinsAtLeastFourPixelsASide) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kHuge = 1e30f;
  const struct {
    const char* name;
    float pins[8];
    powerpin::PinnedFrame frame;
  } cases[] = {
      {"default pins", {0, 0, 1, 0, 0, 1, 1, 1}, {64, 48, 0, 0}},
      {"pins inside", {0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f}, {32, 24, -16, -12}},
      {"one point", {0.3f, 0.6f, 0.3f, 0.6f, 0.3f, 0.6f, 0.3f, 0.6f}, {4, 4, -19, -28}},
      {"Top Left outside", {-0.25f, 0, 1, 0, 0, 1, 1, 1}, {80, 48, 16, 0}},
      {"negative fractions floor down", {-0.01f, -0.01f, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f}, {33, 25, 1, 1}},
      {"one pin not a number", {kNaN, kNaN, 1, 0, 0, 1, 1, 1}, {64, 48, 0, 0}},
      {"no pin a number", {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, {4, 4, 0, 0}},
      {"pins beyond any layer", {-kHuge, 0, kHuge, 0, 0, kHuge, 1, 1}, {60000, 30000, 30000, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const powerpin::PinnedFrame f = powerpin::FrameAroundPins(64, 48, c.pins);
    EXPECT_EQ(f.width, c.frame.width);
    EXPECT_EQ(f.height, c.frame.height);
    EXPECT_EQ(f.originX, c.frame.originX);
    EXPECT_EQ(f.originY, c.frame.originY);
  }
}

}  // namespace
