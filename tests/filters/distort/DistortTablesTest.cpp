// The parameter tables of Twirl, Lens and Bulge row by row as published: the own rows with their
// descriptions, ranges limited or not, and the shared groups in their places; the identifiers
// the host is given for each row.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"

namespace {

// Builds each filter twice per host setting: once hosted and set up, to see what it declares to
// the host, and once on its own from the registry, to read its raw row table. kFilters holds the
// expected values, and a single test walks it with limited off and then on. Own rows are compared
// first, then the positions of the shared groups are computed from trackerFirst and checked at
// their edges. Setup has to succeed before the declared parameters and the description map are
// read.
[[maybe_unused]] const size_t kLinked =
    KRVTwirlFilterNS::sParamArray().size() + LensFilterNS::sParamArray().size() + KRVBulgeFilterNS::sParamArray().size();

using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17;
constexpr Range kUnit{0, 1}, kUndistortValid{-1000, 1000}, kPercent{0, 100}, kWideUndistort{-300, 300};

// The totals must add up: trackerFirst + 37 + 30 gives rows, plus 68 with a reactor. Twirl has 7 +
// 67 = 74, Bulge 8 + 67 + 68 = 143.
struct Filter {
  int32_t id;
  const char* name;
  size_t rows;
  int trackerFirst;  // the chooser's rows follow the tracker's 37, the reactor's the chooser's 30
  bool reactor;
  // Compared as a std::string with row texts, so it may be null only where reactor is false.
  const char* applyItems;
  // In ascending row order, since the last entry's row decides where the tracker must begin.
  std::vector<OwnRow> own;
};

// Shared by the three filters at row 2. Its second and third values are equal, as they are for
// "Undistort"; the other own rows have a third value counting up from 1 within their filter.
const OwnRow kShowOverlay{2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02};

const Filter kFilters[] = {
    {240, "KRV Twirl", 74, 7, false, nullptr,
     {kShowOverlay,
      {3, 0x8E005F, 1, "Angle", kAngle, Range{-35999, 35999}, Range{-360, 360}, Range{-360, 360}, 0, 0, 1},
      {4, 0x8E0060, 2, "Twirl Radius", kSlider, Range{0, 1000}, kPercent, Range{0, 200}, 30, 0, 1},
      {5, 0x8E0061, 3, "Twirl Center", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
      {6, 0x7A0008, 0x7A0008, "Undistort", kSlider, kUndistortValid, kPercent, kWideUndistort, 0, 0, 1}}},
    {230, "KRV Lens", 142, 7, true, "Unused|Center X|Center Y|Undistort",
     {kShowOverlay,
      {3, 0x8E000F, 1, "Center", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
      {4, 0x8E0011, 2, "Size", kSlider, Range{0, 500}, kPercent, Range{0, 300}, 50, 0, 1},
      {5, 0x8E0012, 3, "Convergence", kSlider, Range{-2000, 1000}, Range{-100, 100}, Range{-300, 300}, 100, 0, 1},
      {6, 0x7A0008, 0x7A0008, "Undistort", kSlider, kUndistortValid, kPercent, kWideUndistort, 0, 0, 1}}},
    {225, "KRV Bulge", 143, 8, true, "Unused|Height|Depth|Center X|Center Y",
     {kShowOverlay,
      {3, 0x8E0059, 1, "Center", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
      {4, 0x8E005B, 2, "Width Follows Height", kCheckbox, {}, {}, {}, 0, 1, 2},
      {5, 0x8E005C, 3, "Height", kSlider, Range{0, 10000}, kPercent, Range{0, 500}, 50, 0, 2},
      {6, 0x8E005D, 4, "Width", kSlider, Range{0, 10000}, kPercent, Range{0, 500}, 50, 0, 2},
      {7, 0x8E005E, 5, "Depth", kSlider, Range{-100, 100}, Range{-100, 100}, Range{-100, 100}, 0, 0, 2}}},
};

class DistortTables : public filtertest::FilterHostTest {};

TEST_F(DistortTables, OwnRowsAndDescriptionsAsPublishedLimitedOrNot) {
  for (bool limited : {false, true}) {
    for (const Filter& f : kFilters) {
      SCOPED_TRACE(testing::Message() << f.name << distorttest::HostName(limited));
      filtertest::HostedFilter hosted(uint32_t(f.id), distorttest::DescribingHost(limited));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(f.id, false));
      ASSERT_NE(shell, nullptr);
      // Fatal on a mismatch, because the checks below index this table up to its last expected row
      // and would read past the end of a shorter one.
      ASSERT_EQ(size_t(shell->GetNumberOfParams()), f.rows);
      const AEParamInfo* rows = shell->GetAEParamInfoArray();
      const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(f.id));
      const testhost::ParamStore& params = hosted.effect.Params();
      // The reactor declares some of its rows only to hosts that use them.
      ASSERT_GE(size_t(params.Count()), size_t(f.trackerFirst));

      distorttest::ExpectHeaderAndOwnRows(*shell, params, map, f.name, f.own, limited);
      // The family's own "Blur Matte" wins over the chooser's.
      ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
      EXPECT_EQ(map.exists(0x7A0008), f.id != 225) << "Bulge has no Undistort";
      for (uint32_t compare = 0x9B0001; compare <= 0x9B0007; ++compare) EXPECT_FALSE(map.exists(compare));

      // Twirl gives 7, 44 and 74, the last being its row count; Bulge gives 8, 45 and 75, with 68
      // reactor rows still to come.
      const int tracker = f.trackerFirst, chooser = tracker + 37, reactor = chooser + 30;
      EXPECT_EQ(tracker, int(f.own.back().row) + 1);
      // The first and last identifiers of a group are checked, so a row added or lost inside it
      // shows up as a shift at its end.
      EXPECT_EQ(rows[tracker].mParamID, 0x400828u);
      EXPECT_EQ(rows[chooser - 1].mParamID, 0x400829u);
      EXPECT_EQ(rows[chooser].mParamID, 0x610021u);
      EXPECT_EQ(rows[reactor - 1].mParamID, 0x61001Cu);
      int shapes = 0;
      for (int i = chooser; i < reactor; ++i) {
        if (rows[i].mParamID != pixelchooser::kShapeID) continue;
        ++shapes;
        EXPECT_EQ(rows[i].mNumber, 11);
        EXPECT_NE(std::string(rows[i].mText).find("Distance to Effect Center"), std::string::npos);
      }
      // Without this count the two checks in the loop would pass unnoticed if no row had the shape
      // identifier.
      EXPECT_EQ(shapes, 1);
      if (f.reactor) {
        ASSERT_EQ(size_t(reactor + 68), f.rows);
        EXPECT_EQ(rows[reactor].mParamID, 0xCA4u);
        EXPECT_EQ(rows[reactor + 67].mParamID, 0xBBAu);
        int applies = 0;
        // Rows without a text are skipped first, since a std::string cannot be made from null.
        for (int i = reactor; i < reactor + 68; ++i)
          if (rows[i].mText != nullptr && std::string(rows[i].mText) == f.applyItems) ++applies;
        EXPECT_EQ(applies, 3) << "Apply Parameter A, B and C";
      } else {
        EXPECT_EQ(size_t(reactor), f.rows);
      }
      hosted.Finish();
    }
  }
}

}  // namespace
