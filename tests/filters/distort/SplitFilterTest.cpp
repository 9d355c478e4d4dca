// What "KRV Split" answers around its parameters: the own rows and descriptions (limited or
// not), the identifiers the host stores, the shared groups in their places, the Beat
// Reactor's apply items, the output flags and the callbacks, the supervision of the reactor's
// controls, the tracker's items and the widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortReactorCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/split/SplitFilter.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace SplitFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Reads the filter's parameter array while statics are initialised, so the test program refers to
// the filter's own code and the linker cannot leave it out. Nothing reads the value, hence
// maybe_unused.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17;
constexpr Range kUnit{0, 1};

const std::vector<OwnRow> kOwn = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x8E0063, 1, "Point A", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.75f},
    {4, 0x8E0065, 2, "Point B", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.25f},
    {5, 0x8E0067, 3, "Split", kSlider, Range{0, 200}, Range{0, 100}, Range{0, 200}, 0, 0, 1},
    {6, 0x7A0008, 0x7A0008, "Undistort", kSlider, Range{-10000, 10000}, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
};

class SplitFilterTest : public filtertest::FilterHostTest {};

TEST_F(SplitFilterTest, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& f,
                                                   const ParamDescription& map, bool limited) {
    // Fatal, so a wrong count leaves this host's pass before the row array is walked up to 142.
    ASSERT_EQ(f.GetNumberOfParams(), 142);
    const AEParamInfo* rows = f.GetAEParamInfoArray();
    const testhost::ParamStore& params = hosted.effect.Params();

    distorttest::ExpectHeaderAndOwnRows(f, params, map, "KRV Split", kOwn, limited);
    // The chooser's "Blur Matte" is the filter's own.
    distorttest::ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);

    // The reactor's list names each point twice, once per axis, since an apply item moves a single
    // number.
    distorttest::ExpectTrackerChooserReactorRows(rows, 7, 142, "Unused|Split|Point A X|Point A Y|Point B X|Point B Y");
    // Rows run from 0 to 141, so 142 is the first index past the end and has to map to 0.
    EXPECT_EQ(f.MapControlID(142), 0);

    EXPECT_STREQ(f.GetFilterName(), "KRV Split");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Distort");
    EXPECT_TRUE(f.HasAudioReactor());
    EXPECT_EQ(f.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(f.GetFieldRenderPopupContent(), 2);
    EXPECT_EQ(f.GetNumberRTLayersinAVX(), 2);
    // The cast is to a reference: a filter without the chooser interface throws std::bad_cast and
    // fails the test instead of yielding null.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPixelChooserOptions(), 64u);
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPCSpecialControlNumber(), -1);
  });
}

TEST_F(SplitFilterTest, OutFlagsOnAfterEffectsAndPremiereAndTheCallbacks) {
  distorttest::ExpectAudioOutFlagsAndCallbacks(kFilterID);
}

// The split supervises nothing of its own.
TEST_F(SplitFilterTest, TheReactorsSlotFollowsItsApplyParameterWithBalancedSuites) {
  std::vector<uint32_t> own;
  for (const OwnRow& r : kOwn) own.push_back(r.id);
  distorttest::ExpectReactorSlotFollowsApplyParameter(kFilterID, own);
}

TEST_F(SplitFilterTest, TheTrackerDrivesTheChoosersPointOrEitherPoint) {
  // The names and the identifiers are parallel lists: item 0, "None", pairs with 0, and item 3,
  // "Point B", with kPointBID.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Point A|Point B",
                                   {0, pixelchooser::kPoint1ID, kPointAID, kPointBID});
}

TEST_F(SplitFilterTest, TheSplitHandleDragsFromTheLayerCentreOnlyWithShowOverlayControls) {
  const std::vector<distorttest::Widget> expected = {{'o', int(kSplitID), 0, -1, kOverlayColorRed, 0}};
  filtertest::HostedFilter hosted(kFilterID);
  // Setup has to succeed before the widgets are asked for, and Finish closes the same host
  // afterwards.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, expected);
  hosted.Finish();
}

}  // namespace
