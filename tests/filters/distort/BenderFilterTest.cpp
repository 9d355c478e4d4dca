// What "KRV Bender" answers around its parameters: the own rows and descriptions (limited or
// not), the identifiers the host stores, the shared groups in their places, the Beat
// Reactor's apply items, the output flags on each host, the supervision of the reactor's
// controls with the utilities released in the call, the tracker's items and the widget.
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
#include "filters/distort/bender/BenderFilter.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace BenderFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

// The type codes are plain numbers, so the expected rows do not follow a change made in the
// filter's code.
constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kPopup = 18;
constexpr Range kUnit{0, 1};

// The first number is the row's index in the filter's array. Identifiers do not follow row order:
// Bend Style, 0x890006, stands before Bend, 0x890005. A point takes two, with y at the next one,
// so Point A's y is 0x890002.
const std::vector<OwnRow> kOwn = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x890001, 1, "Point A", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.75f},
    {4, 0x890003, 2, "Point B", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.25f},
    {5, 0x890006, 3, "Bend Style", kPopup, {}, {}, {}, 0, 0, 10},
    {6, 0x890005, 4, "Bend", kSlider, Range{-250, 250}, Range{-100, 100}, Range{-250, 250}, 0, 0, 2},
    {7, 0x890007, 5, "Absolute Value", kCheckbox, {}, {}, {}, 0, 0, 0},
};

class BenderFilterTest : public filtertest::FilterHostTest {};

TEST_F(BenderFilterTest, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& f,
                                                   const ParamDescription& map, bool limited) {
    ASSERT_EQ(f.GetNumberOfParams(), 143);
    const AEParamInfo* rows = f.GetAEParamInfoArray();
    const testhost::ParamStore& params = hosted.effect.Params();

    distorttest::ExpectHeaderAndOwnRows(f, params, map, "KRV Bender", kOwn, limited);
    // The order is part of the contract, since the position selects the shape: counted from 0,
    // "Bend" is style 0 and "Oscillator" style 9. Moving an entry would change what a stored
    // number draws.
    EXPECT_STREQ(rows[5].mText, "Bend|Curvy|Triangle|Smooth Shift|Sharp Shift|Pointed|Cupped|Sinuous|Zig Zag|Oscillator");
    distorttest::ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    EXPECT_FALSE(map.exists(0x7A0008)) << "no Undistort";

    // The shared groups start right after the last own row, 7. Each point offers X and Y as
    // separate items, and "Unused" in front puts "Bend" at position 1.
    distorttest::ExpectTrackerChooserReactorRows(rows, 8, 143, "Unused|Bend|Point A X|Point A Y|Point B X|Point B Y");
    // Rows run from 0 to 142, so 143 is one past the end and has to map to 0.
    EXPECT_EQ(f.MapControlID(143), 0);

    EXPECT_STREQ(f.GetFilterName(), "KRV Bender");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Distort");
    EXPECT_TRUE(f.HasAudioReactor());
    // A cast to a reference throws if the filter is not a pixel chooser filter, which fails the
    // test instead of going on with a null pointer.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPixelChooserOptions(), 64u);
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(f).GetPCSpecialControlNumber(), -1);
  });
}

TEST_F(BenderFilterTest, OutFlagsOnAfterEffectsAndPremiereAndTheCallbacks) {
  distorttest::ExpectAudioOutFlagsAndCallbacks(kFilterID);
}

// The bender supervises nothing of its own.
TEST_F(BenderFilterTest, TheReactorsSlotFollowsItsApplyParameterWithBalancedSuites) {
  // The list is built from kOwn, so a row added to that table is covered here as well.
  std::vector<uint32_t> own;
  for (const OwnRow& r : kOwn) own.push_back(r.id);
  distorttest::ExpectReactorSlotFollowsApplyParameter(kFilterID, own);
}

TEST_F(BenderFilterTest, TheTrackerDrivesTheChoosersPointOrEitherPoint) {
  // Names and identifiers pair up by position: "None" goes with 0, "PixelChooser" with the
  // chooser's first point.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Point A|Point B",
                                   {0, pixelchooser::kPoint1ID, kPointAID, kPointBID});
}

TEST_F(BenderFilterTest, TheBendHandleDragsFromTheLayerCentreOnlyWithShowOverlayControls) {
  // The expected list is complete: one red widget tied to the Bend slider.
  const std::vector<distorttest::Widget> expected = {{'o', int(kBendID), 0, -1, kOverlayColorRed, 0}};
  filtertest::HostedFilter hosted(kFilterID);
  // This test drives the host itself, so it has to bracket the widget check with Setup and Finish.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, expected);
  hosted.Finish();
}

}  // namespace
