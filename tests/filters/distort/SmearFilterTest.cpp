// What "KRV Smear" offers around its parameters: its descriptions, with wider sliders where
// the host keeps values inside them, the widgets with and without "Show Overlay Controls", and
// the tracker's "Apply" targets.
#include <gtest/gtest.h>

#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/smear/SmearFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace SmearFilterNS;
using distorttest::Widget;
using distorttest::Widgets;

// Calling a function of the filter ties this test to the filter's object file, which a linker may
// otherwise leave out of a static library; the value itself is not read.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

class SmearControls : public filtertest::FilterHostTest {};

TEST_F(SmearControls, DescriptionsAsPublishedLimitedOrNot) {
  using distorttest::ExpectDescription;
  using distorttest::Range;
  // A point is checked as two descriptions, X under the point's ID and Y under the next ID with a
  // type of its own.
  constexpr uint8_t kSlider = 0, kPoint = 2, kPointY = 3, kCheckbox = 17;
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter&, FilterShell&, const ParamDescription& map, bool limited) {
    ExpectDescription(map, 0x84002E, kCheckbox, {}, {}, 0, 1);
    ExpectDescription(map, kSmearFromID, kPoint, Range{0, 1}, Range{0, 1}, 0.5f);
    ExpectDescription(map, kSmearFromID + 1, kPointY, Range{0, 1}, Range{0, 1}, 0.5f);
    ExpectDescription(map, kSmearToID, kPoint, Range{0, 1}, Range{0, 1}, 0.75f);
    ExpectDescription(map, kSmearToID + 1, kPointY, Range{0, 1}, Range{0, 1}, 0.25f);
    // The first range holds the valid values, the second the slider's. A limited host stops at the
    // slider's ends, so there the slider spans the valid range: a completion of 3 lies beyond -1
    // to 1 but within -4 to 4.
    ExpectDescription(map, kCompletionID, kSlider, Range{-4, 4}, limited ? Range{-4, 4} : Range{-1, 1}, 0);
    ExpectDescription(map, kRadiusID, kSlider, Range{0, 4}, limited ? Range{0, 4} : Range{0, 1}, 0.125f);
    ExpectDescription(map, pixelchooser::kBlurMatteID, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    // Even when limited, this slider stays well short of its valid range.
    ExpectDescription(map, distortfamily::kUndistortID, kSlider, Range{-10000, 10000},
                      limited ? Range{-300, 300} : Range{0, 100}, 0);
  });
}

TEST_F(SmearControls, WidgetsOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Both entries carry the ID of From; they differ in parameter, colour and the sign of the last
  // value.
  const std::vector<Widget> widgets{{'o', int(kCompletionID), 0, int(kSmearFromID), kOverlayColorRed, 15},
                                    {'o', int(kRadiusID), 0, int(kSmearFromID), kOverlayColorBlue, -15}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, widgets);
  hosted.Finish();
}

TEST_F(SmearControls, TheTrackerDrivesTheChoosersPointOrEitherEnd) {
  // Names and IDs pair up by position, "None" with 0 and "Smear To" with kSmearToID, so both lists
  // must change together.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Smear From|Smear To",
                                   {0, pixelchooser::kPoint1ID, kSmearFromID, kSmearToID});
}

}  // namespace
