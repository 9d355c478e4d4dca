// What "KRV Ripple Pulse" offers around its parameters: its rows and descriptions as
// published, limited or not, the stored identifiers, the constant answers (out flags 0x6, no
// callbacks, the reactor's descriptions without its rows), the chooser's centre and the
// tracker's targets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace {

using namespace RipplePulseFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Nothing in this file reads the value; the initialiser is there for its call, which makes this
// test refer to the filter's own code.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

// Control kinds written as plain numbers, so a changed constant in the filter's headers can't
// silently change what the tests expect.
constexpr uint8_t kSlider = 0, kPoint = 2, kCheckbox = 17, kPopup = 18;
constexpr Range kUnit{0, 1}, kTenThousand{-10000, 10000}, kOne{-1, 1}, kTen{-10, 10};

// The first number of an entry is its row: the title takes row 1, so the filter's own controls
// fill rows 2 to 8. The third is the identifier the host stores, which ConstantAnswers expects
// again: 1 to 5 for rows 2 to 6, while "Bump Map Type" and "Undistort" are stored under their
// parameter IDs. A control added or moved here shifts the row numbers in the tests below.
const std::vector<OwnRow> kOwn = {
    {2, kCenterID, 1, "Center", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
    {3, kPulseID, 2, "Pulse (Must Animate)", kSlider, kTenThousand, kOne, kTen, 0, 0, 2},
    {4, kTimeSpanID, 3, "Time Span (secs)", kSlider, Range{0, 10}, Range{0.25f, 2}, Range{0, 10}, 1, 0, 2},
    {5, kAmplitudeID, 4, "Amplitude", kSlider, kTenThousand, kOne, kTen, 1, 0, 2},
    {6, kRenderBumpMapID, 5, "Render Bump Map", kCheckbox, {}, {}, {}, 0, 0, 0},
    {7, kBumpMapTypeID, kBumpMapTypeID, "Bump Map Type", kPopup, {}, {}, {}, 0, 0, 2},
    {8, 0x7A0008, 0x7A0008, "Undistort", kSlider, Range{-1000, 1000}, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
};

class RipplePulseControls : public filtertest::FilterHostTest {};

TEST_F(RipplePulseControls, RowsAndDescriptionsAsPublishedLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& shell,
                                                   const ParamDescription& map, bool limited) {
    // The count includes row 0, so the last row is 75.
    ASSERT_EQ(shell.GetNumberOfParams(), 76);
    const AEParamInfo* rows = shell.GetAEParamInfoArray();
    const testhost::ParamStore& params = hosted.effect.Params();
    // Rows 0 to 8 must be declared before the loop over kOwn looks them up; the assertion stops
    // the check if a host was given fewer.
    ASSERT_GE(params.Count(), 9);
    for (int i = 1; i < params.Count(); ++i) {
      const uint32_t id = uint32_t(params.Declared(i).uu.id);
      // The reactor's identifiers run from 0xBB9 to 0xCA4, both ends included.
      EXPECT_FALSE(id >= 0xBB9 && id <= 0xCA4) << "no row of the reactor is declared: " << std::hex << id;
    }
    EXPECT_STREQ(rows[1].mName, "KRV Ripple Pulse");
    EXPECT_EQ(uint32_t(params.Declared(1).uu.id), 0x840013u);
    // Each control is compared in three places: the filter's row table, the parameters the host
    // received and the description map.
    for (const OwnRow& r : kOwn) distorttest::ExpectOwnRow(rows, params, map, r, limited);
    EXPECT_STREQ(rows[7].mText, "Alpha|Luma");
    // The ends of the two blocks after the filter's own rows pin their place and length: rows 9 to
    // 45 are 37 rows and 46 to 75 are 30, which with rows 0 to 8 make the 76 above.
    EXPECT_EQ(rows[9].mParamID, 0x400828u);
    EXPECT_EQ(rows[45].mParamID, 0x400829u);
    EXPECT_EQ(rows[46].mParamID, 0x610021u);
    EXPECT_EQ(rows[75].mParamID, 0x61001Cu);
    EXPECT_FALSE(map.exists(0x84002E)) << "no Show Overlay Controls";
    distorttest::ExpectDescription(map, pixelchooser::kBlurMatteID, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    // The reactor's descriptions are there although no row declares them.
    EXPECT_TRUE(map.exists(0xCA4));
    EXPECT_TRUE(map.exists(0xBBA));
  });
}

TEST_F(RipplePulseControls, ConstantAnswers) {
  // The braces matter: with parentheses this line would declare a function taking a parameter
  // named kFilterID instead of building the host.
  filtertest::HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // This instance is built straight from the registry and asked outside a host call; answers that
  // are wanted from within a call go through InCall below.
  const std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Ripple Pulse");
  EXPECT_EQ(f->GetFilterNameStringID(), 223);
  EXPECT_TRUE(f->HasAudioReactor());
  EXPECT_NE(dynamic_cast<KRVFilterShell*>(f.get()), nullptr);
  // A cast to a reference throws when the type doesn't match, so a filter that lost this base
  // fails the test here.
  EXPECT_EQ(dynamic_cast<KRVFilterShell&>(*f).Owner(), f.get());
  EXPECT_FALSE(f->NeedsTransparentDestImage());
  EXPECT_EQ(f->GetFieldRenderDefaultValue(), 0);
  EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPixelChooserOptions(), 1344u);
  // Entry i belongs to row i + 1: the 0x8E004C at index 6 is row 7, "Bump Map Type", and the last
  // entry is row 9, the first after the filter's own.
  const std::vector<int32_t> stored = {0x840013, 1, 2, 3, 4, 5, 0x8E004C, 0x7A0008, 0x400828};
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(f->MapControlIDForHostStorage(short(i + 1)), stored[i]) << i + 1;
  EXPECT_EQ(AERegistry::BuildCallbacks(kFilterID), nullptr) << "no dynamic-flags callbacks";
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    // Row 2 is "Center" in kOwn, so the chooser's special control has to move along with that row.
    EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(shell).GetPCSpecialControlNumber(), 2);
  });
  hosted.Finish();

  // The flags must be the same under a Premiere host profile; the first host is finished before
  // this one starts.
  filtertest::HostedFilter premiere(uint32_t(kFilterID), testhost::HostProfile::Premiere(7, 0));
  ASSERT_EQ(premiere.dispatcher.Setup(), 0);
  filtertest::InCall(premiere, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6)); });
  premiere.Finish();
}

TEST_F(RipplePulseControls, TheTrackerDrivesTheChoosersPointOrTheCentre) {
  // Menu items and targets pair up by position: "None" with 0, "PixelChooser" with the chooser's
  // first point, "Center" with the filter's own centre. Reordering one list means reordering the
  // other.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Center", {0, pixelchooser::kPoint1ID, kCenterID});
}

// A change the host reports goes through the chooser's handling; the host's utilities are
// given back within the call.
TEST_F(RipplePulseControls, SupervisionBalancesTheHostsUtilities) {
  filtertest::HostedFilter hosted(kFilterID);
  // Switched on before the first command, so that setup, the parameter update and the finish all
  // run under the requirement.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  hosted.Finish();
}

}  // namespace
