// What "KRV Slant" and "KRV Slant Matte" answer around their parameters: the own rows and
// descriptions (limited or not), the identifiers the host stores, the shared groups in their
// places, the constants the two differ in, the tracker's items, the widgets, and that neither
// supervises a control of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/slant/SlantFilter.h"
#include "filters/distort/slant/SlantMatteFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "params/ParameterValue.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

// Sets up both filters in the test host and holds what they declare against one table, kMembers,
// so that each goes through the same checks. Rows() lists the parameters a filter has beside the
// shared groups, and the places of those groups are counted from the last row it returns. Tests
// that host a filter themselves keep to one order: Setup, the checks, then Finish. The sum below
// is not read; it makes this test refer to the code of both filters.
[[maybe_unused]] const size_t kLinked = SlantFilterNS::sParamArray().size() + SlantMatteFilterNS::sParamArray().size();

constexpr uint32_t kSlant = 233, kMatte = 234;
constexpr uint8_t kSlider = 0, kPoint = 2, kColour = 12, kCheckbox = 17;

using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;

constexpr Range kUnit{0, 1};

std::vector<OwnRow> Rows(bool matte) {
  // The valid range is the one thing in which the two Undistort rows differ, apart from their
  // place; the matte's is ten times narrower.
  const Range undistort = matte ? Range{-1000, 1000} : Range{-10000, 10000};
  std::vector<OwnRow> rows = {
      {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
      {3, 0x8E0029, 1, "Slant", kSlider, Range{-100, 100}, Range{-1, 1}, Range{-5, 5}, 0, 0, 3},
      {4, 0x8E002A, 2, "Floor", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 1.0f},
      {5, 0x8E002C, 3, "Height", kSlider, Range{-10, 10}, Range{0, 1}, Range{-5, 5}, 1, 0, 3},
      {6, 0x7A0008, 0x7A0008, "Undistort", kSlider, undistort, Range{0, 100}, Range{-300, 300}, 0, 0, 1},
  };
  // The matte colour takes row 6 and pushes Undistort to 7. It is inserted before the last entry
  // because Undistort must stay last: the tracker's place is worked out from own.back().
  if (matte) {
    rows.back().row = 7;
    rows.insert(rows.end() - 1, {6, 0x8E002D, 4, "Matte Color", kColour, {}, {}, {},
                                 0, ParameterValue::FromColour(Pix32{{255, 64, 64, 64}}).Bits()});
  }
  return rows;
}

// What the shared checks need to know of one filter. `rows` counts all its parameters, the shared
// groups included, while `own` holds those from Rows(). The matte's preset title has no space
// before "Matte", unlike its name.
struct Member {
  uint32_t id;
  const char* name;
  const char* presetTitle;
  size_t rows;
  bool dropShadow;
  std::vector<OwnRow> own;
};

const Member kMembers[] = {
    {kSlant, "KRV Slant", "KRV Slant", 74, true, Rows(false)},
    {kMatte, "KRV Slant Matte", "KRV SlantMatte", 75, false, Rows(true)},
};

class SlantFilters : public filtertest::FilterHostTest {};

TEST_F(SlantFilters, RowsDescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  for (bool limited : {false, true}) {
    for (const Member& m : kMembers) {
      SCOPED_TRACE(testing::Message() << m.name << distorttest::HostName(limited));
      filtertest::HostedFilter hosted(m.id, distorttest::DescribingHost(limited));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      // A second instance straight from the registry, owned here, answers the questions about the
      // filter itself; the hosted one supplies the declared parameters.
      const std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(int32_t(m.id), false));
      ASSERT_NE(f, nullptr);
      // Asserted because `rows` below is a bare pointer, read up to index chooser + 29, the last
      // row.
      ASSERT_EQ(size_t(f->GetNumberOfParams()), m.rows);
      const AEParamInfo* rows = f->GetAEParamInfoArray();
      const ParamDescription& map = *GetCurrentParamInfoPtr(m.id);
      const testhost::ParamStore& params = hosted.effect.Params();

      EXPECT_EQ(f->MapControlIDForHostStorage(1), 0x840013);
      distorttest::ExpectHeaderAndOwnRows(*f, params, map, m.presetTitle, m.own, limited);
      EXPECT_EQ(map.exists(0x8E002D), m.id == kMatte) << "Slant's key frame answers 0 for the matte colour";
      ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);

      // The tracker follows the last own row and takes 37 rows, then the chooser takes 30. Slant
      // has them at 7 and 44, ending at 74; the matte at 8 and 45, ending at 75.
      const int tracker = m.own.back().row + 1, chooser = tracker + 37;
      EXPECT_EQ(rows[tracker].mParamID, 0x400828u);
      EXPECT_EQ(rows[chooser - 1].mParamID, 0x400829u);
      EXPECT_EQ(rows[chooser].mParamID, 0x610021u);
      EXPECT_EQ(rows[chooser + 29].mParamID, 0x61001Cu);
      EXPECT_EQ(size_t(chooser + 30), m.rows) << "no Beat Reactor";
      // One past the last row is no control, and the answer is 0.
      EXPECT_EQ(f->MapControlID(short(m.rows)), 0);

      EXPECT_STREQ(f->GetFilterName(), m.name);
      EXPECT_STREQ(f->GetFilterCategory(), "KRV Distort");
      EXPECT_EQ(f->GetMyOutFlags(), PF_OutFlags(0));
      EXPECT_FALSE(f->HasAudioReactor());
      EXPECT_EQ(f->HasAVXDropShadow(), m.dropShadow);
      // The cast to a reference throws std::bad_cast if the filter does not derive from
      // AEPixelChooserFilter, which fails the test.
      EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPixelChooserOptions(), 64u);
      EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPCSpecialControlNumber(), -1);
      hosted.Finish();
    }
  }
}

TEST_F(SlantFilters, NeitherSupervisesAControlOfItsOwn) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    filtertest::HostedFilter hosted(m.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // The flag asks the host to tell the effect when the user changes a control. The shared
    // groups' rows are not looked at here.
    for (const OwnRow& r : m.own)
      EXPECT_EQ(hosted.effect.Params().Declared(r.row).flags & PF_ParamFlag_SUPERVISE, 0) << r.name;
    hosted.Finish();
  }
}

TEST_F(SlantFilters, TheTrackerDrivesTheChoosersPointOrTheFloor) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    // Menu items and identifiers pair up by position: "None" with 0, "PixelChooser" with the
    // chooser's first point, "Floor" with the Floor parameter.
    distorttest::ExpectTrackerDrives(m.id, "None|PixelChooser|Floor", {0, pixelchooser::kPoint1ID, 0x8E002A});
  }
}

TEST_F(SlantFilters, BothHandlesDragFromTheLayerCentreOnlyWithShowOverlayControls) {
  using distorttest::Widget;
  // One list serves both filters: Slant in red and Height in blue, with offsets of opposite sign.
  // The matte colour adds no handle.
  const std::vector<Widget> expected = {{'o', 0x8E0029, 0, -1, kOverlayColorRed, 15},
                                        {'o', 0x8E002C, 0, -1, kOverlayColorBlue, -15}};
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    filtertest::HostedFilter hosted(m.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, expected);
    hosted.Finish();
  }
}

}  // namespace
