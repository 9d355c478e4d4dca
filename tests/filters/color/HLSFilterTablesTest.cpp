// The HLS colour filters and the threshold filters' obsolete twins through the test host:
// identities, their own rows and descriptions row by row, and where the shared groups sit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/replacecolor/ReplaceColorFilter.h"
#include "filters/color/threshold/ThresholdFilterObs.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/registry/AERegistry.h"

namespace {

// Compares six filters with a hand-written record of what they should report. The test walks
// kFilters in order, sets the filter up in a hosted instance, then builds a second instance
// through AERegistry and questions that one. Row positions are worked out from the length of the
// entry's own list, so the own rows handed to ExpectOwnRow and the shared rows behind them depend
// on the same entry being right. The About text of the latest current filter is carried forward to
// the twins, which makes the order of the entries matter.
class HLSFilterTables : public filtertest::FilterHostTest {};

// One own row as documented: the table's fields, then the description.
struct OwnRow {
  uint32_t id;
  const char* name;
  // Separators count as popup items: the current Invert's "Channel" text splits at its bars into
  // 16 parts, two of them separators, and the number is 16.
  int64_t number;  // decimals shown, or popup items
  int64_t flags;
  const char* text;  // popup items or checkbox label; null for none
  uint8_t type;
  // Compared for kSlider, kAngle and kPercent rows; in rows of other types the zeros are fillers
  // that no check reads, and defaultWord is compared instead.
  float min, max, sliderMin, sliderMax, defaultValue;  // sliders and angles
  int32_t defaultWord;                                  // popups, checkboxes, colours
};

struct Documented {
  int32_t id;
  const char* name;
  int nameString;
  // Length of the whole table: 8 rows in front (1 for a twin), the own rows, then 67 more. Color
  // Balance HLS gives 8 + 5 + 67 = 80, the Invert twin 1 + 2 + 67 = 70. An added own row must
  // raise this number too.
  int rows;
  int32_t outFlags;
  int32_t outFlags2;
  bool smallNumbers;
  uint32_t headerID;  // row 1; 0 for a twin, whose own rows start there
  // Kept with its closing -1, because the test collects that value as well. The twins' lists hold
  // other identifiers than their own rows do, so neither list can be derived from the other.
  std::vector<int> ezMode;
  std::vector<OwnRow> own;  // from row 8 (current) or row 1 (twin) up to the tracker
  // A function rather than a span, so the table is fetched while the test runs and not while
  // kFilters is being initialised.
  std::span<const AEParamInfo> (*table)();
};

constexpr uint8_t kSlider = 0, kAngle = 1, kColour = 12, kCheckbox = 17, kPopup = 18, kPercent = 39;

// Current filters must stand before the twins, whose About text is compared with that of the last
// current filter, here KRV Invert. Names do not tell entries apart: 191 and 304 share both name
// and name string, so the identifier does.
const Documented kFilters[] = {
    {210, "KRV Color Balance HLS", 201, 80, 0, 0x1000, true, 0x840013, {1, 2, 3, 116, -1},
     {{0x84002E, "Show Overlay Controls", 0, 0x02, "", kCheckbox, 0, 0, 0, 0, 0, 1},
      {1, "Hue", 2, 0x20, nullptr, kAngle, -35999, 35999, -360, 360, 0, 0},
      {2, "Lightness", 1, 0x20, nullptr, kSlider, -100, 100, -100, 100, 0, 0},
      {3, "Saturation", 1, 0x20, nullptr, kSlider, -100, 100, -100, 100, 0, 0},
      {116, "Mix with Original", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 0, 0}},
     &ColorBalanceHLSFilterNS::sParamArray},
    {213, "KRV Replace Color", 204, 88, 0, 0x1000, true, 0x840013, {1, 3, 4, 5, 6, 7, 8, 2, 9, 10, 11, 116, -1},
     {{0x84002E, "Show Overlay Controls", 0, 0x02, "", kCheckbox, 0, 0, 0, 0, 0, 1},
      {1, "View", 2, 0x20, "Corrected Layer|Color Correction Mask", kPopup, 0, 0, 0, 0, 0, 0},
      {3, "Source-Key Color", 0, 0x20, nullptr, kColour, 0, 0, 0, 0, 0, 0x00FF00FF},  // opaque green
      {4, "Hue Tolerance", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 20, 0},
      {5, "Lightness Tolerance", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 20, 0},
      {6, "Saturation Tolerance", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 20, 0},
      {7, "Match Softness", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 50, 0},
      {8, "Invert Selection", 0, 0x20, nullptr, kCheckbox, 0, 0, 0, 0, 0, 0},
      {2, "Key Selection", 0, 0x20, nullptr, kCheckbox, 0, 0, 0, 0, 0, 0},
      {9, "Hue Transform", 0, 0x20, nullptr, kAngle, -35999, 35999, -360, 360, 0, 0},
      {10, "Lightness Transform", 2, 0x20, nullptr, kSlider, -1, 1, -1, 1, 0, 0},
      {11, "Saturation Transform", 2, 0x20, nullptr, kSlider, -1, 1, -1, 1, 0, 0},
      {116, "Mix with Original", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 0, 0}},
     &ReplaceColorFilterNS::sParamArray},
    {191, "KRV Invert", 181, 77, 0, 0x1000, false, 1, {0x7C000D, 116, -1},
     {{0x7C000D, "Channel", 16, 0x20,
       "RGB|RGBA|Red|Green|Blue|Alpha|(-|HLS|Hue|Lightness|Saturation|(-|YIQ|Luminance|In Phase Chrominance|"
       "Quadrature Chrominance",
       kPopup, 0, 0, 0, 0, 0, 0},
      {116, "Blend with Original", 1, 0x20, nullptr, kSlider, 0, 100, 0, 100, 0, 0}},
     &KRVInvertFilterNS::sParamArray},
    {304, "KRV Invert", 181, 70, 0x200000, 0, false, 0, {0x7C000D, 116, -1},
     {{1, "Channel", 16, 0x20,
       "RGB|Red|Green|Blue|-|HLS|Hue|Lightness|Saturation|-|YIQ|Luminance|In Phase Chrominance|Quadrature "
       "Chrominance|-|Alpha",
       kPopup, 0, 0, 0, 0, 0, 0},
      {2, "Mix with Original", 1, 0x20, nullptr, kPercent, 0, 100, 0, 100, 0, 0}},
     &KRVInvertFilterObsNS::sParamArray},
    {306, "KRV Threshold", 178, 72, 0x200000, 0, false, 0, {0x7C0001, 0x7C0006, 0x7C0008, 0x7C0009, 0x74, -1},
     {{1, "Threshold", 0, 0x20, nullptr, kSlider, 0, 256, 0, 256, 127, 0},
      {2, "Threshold", 2, 0x20, "Luminance|RGB Channels", kPopup, 0, 0, 0, 0, 0, 0},
      {3, "Invert", 0, 0x20, "", kCheckbox, 0, 0, 0, 0, 0, 0},
      {4, "Mix with Original", 1, 0x20, nullptr, kPercent, 0, 1, 0, 1, 0, 0}},
     &ThresholdFilterObsNS::sParamArray},
    {307, "KRV ThresholdRGB", 179, 75, 0x200000, 0, false, 0,
     {0x7C0002, 0x7C0003, 0x7C0004, 0x7C0005, 0x7C0006, 0x7C000A, 0x7C000B, 0x7C000C, 0x74, -1},
     {{1, "Red Threshold", 1, 0x20, nullptr, kSlider, 0, 256, 0, 256, 127, 0},
      {2, "Green Threshold", 1, 0x20, nullptr, kSlider, 0, 256, 0, 256, 127, 0},
      {3, "Blue Threshold", 1, 0x20, nullptr, kSlider, 0, 256, 0, 256, 127, 0},
      {4, "Invert Red Channel", 0, 0x20, "", kCheckbox, 0, 0, 0, 0, 0, 0},
      {5, "Invert Green Channel", 0, 0x20, "", kCheckbox, 0, 0, 0, 0, 0, 0},
      {6, "Invert Blue Channel", 0, 0x20, "", kCheckbox, 0, 0, 0, 0, 0, 0},
      {7, "Mix with Original", 1, 0x20, nullptr, kPercent, 0, 1, 0, 1, 0, 0}},
     &ThresholdRGBFilterObsNS::sParamArray},
};

// Checks one table row and the description that belongs to it. The description is looked up by the
// documented identifier, not by the one found in the row, so a wrong row identifier does not
// redirect the second half of the checks.
void ExpectOwnRow(const AEParamInfo& row, const OwnRow& d, const ParamDescriptionOwner& descriptions) {
  SCOPED_TRACE(d.name);
  EXPECT_EQ(row.mParamID, d.id);
  EXPECT_STREQ(row.mName, d.name);
  EXPECT_EQ(row.mNumber, d.number);
  EXPECT_EQ(row.mFlags, d.flags);
  // A row without text must hold a null pointer; text of zero length would fail here.
  if (d.text == nullptr) {
    EXPECT_EQ(row.mText, nullptr);
  } else {
    EXPECT_STREQ(row.mText, d.text);
  }
  const ParamDescriptor got = descriptions.GetDescriptor(d.id);
  EXPECT_EQ(got.mParameterType, d.type);
  // Floats are compared exactly, which works because the documented limits and defaults are whole
  // numbers that a float holds without rounding.
  if (d.type == kSlider || d.type == kAngle || d.type == kPercent) {
    EXPECT_EQ(got.mMinFloat, d.min);
    EXPECT_EQ(got.mMaxFloat, d.max);
    EXPECT_EQ(got.mMinSliderFloat, d.sliderMin);
    EXPECT_EQ(got.mMaxSliderFloat, d.sliderMax);
    EXPECT_EQ(got.mDefaultValue.Float(), d.defaultValue);
  } else {
    EXPECT_EQ(got.mDefaultValue.Int(), d.defaultWord);
  }
}

// An ASSERT that fails leaves the whole test, so the filters after it in the table go unchecked;
// an EXPECT lets the walk go on.
TEST_F(HLSFilterTables, IdentitiesAndOwnRowsAsDocumented) {
  std::string currentAbout;
  for (const Documented& d : kFilters) {
    SCOPED_TRACE(d.id);
    ASSERT_EQ(d.table().size(), size_t(d.rows));
    filtertest::HostedFilter hosted(d.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ASSERT_TRUE(AERegistry::IsRegistered(d.id));
    EXPECT_EQ(AERegistry::BuildCallbacks(d.id), nullptr);
    // A separate instance from the hosted one, owned here; the checks below that go through f do
    // not touch the filter the host set up.
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(d.id, false));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetFilterName(), d.name);
    EXPECT_STREQ(f->GetPresetMatchName(), d.name);
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Color Correction");
    EXPECT_EQ(f->GetFilterNameStringID(), d.nameString);
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_EQ(f->GetMyOutFlags(), d.outFlags);
    EXPECT_EQ(f->GetOutFlags2(), d.outFlags2);
    EXPECT_EQ(f->ConvertsKRVSmallNumberParams(), d.smallNumbers);
    std::vector<int> ez;
    // The -1 is the loop's only stop, so the filter's list has to end with it. It is pushed before
    // the break to match the documented lists.
    for (const int* p = f->GetEZModeControls();; ++p) {
      ez.push_back(*p);
      if (*p == -1) break;
    }
    EXPECT_EQ(ez, d.ezMode);
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);

    // An ASSERT because the indexing below, up to rows[d.rows - 1], relies on this length.
    ASSERT_EQ(f->GetNumberOfParams(), d.rows);
    const AEParamInfo* rows = f->GetAEParamInfoArray();
    EXPECT_EQ(rows[0].mParamID, 0u);
    int first = 1;
    // A current filter has its header in row 1 and six shared rows in 2 to 7, in this order and
    // not sorted by identifier, so its own rows start at 8. A twin has neither, and its own rows
    // start at 1.
    if (d.headerID != 0) {
      EXPECT_EQ(rows[1].mParamID, d.headerID);
      const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[2 + i].mParamID, compare[i]);
      first = 8;
    }
    // A cast to a reference throws if the filter is no ParamDescriptionOwner, which fails the test
    // instead of leaving a null pointer to check.
    const auto& descriptions = dynamic_cast<const ParamDescriptionOwner&>(*f);
    for (size_t i = 0; i < d.own.size(); ++i) ExpectOwnRow(rows[size_t(first) + i], d.own[i], descriptions);
    // First row behind the own rows. For Color Balance HLS it is 8 + 5 = 13, which puts the next
    // two checked rows at 49 and 50 and the last at 79.
    const int tracker = first + int(d.own.size());
    EXPECT_EQ(rows[tracker].mParamID, 0x400828u);
    EXPECT_EQ(rows[tracker + 36].mParamID, 0x400829u);
    EXPECT_EQ(rows[tracker + 37].mParamID, 0x610021u);
    EXPECT_EQ(rows[d.rows - 1].mParamID, 0x61001Cu);
    // The final 30 rows begin at tracker + 37: 50 + 30 = 80 for Color Balance HLS. This ties the
    // documented length to the number of own rows listed.
    EXPECT_EQ(tracker + 37 + 30, d.rows);

    // Control 1 maps to the identifier in row 1. The index one past the last row, checked next,
    // maps to 0.
    EXPECT_EQ(f->MapControlID(1), int(d.headerID != 0 ? d.headerID : d.own[0].id));
    EXPECT_EQ(f->MapControlID(short(d.rows)), 0);
    // The suite's version first; a twin's text is the current filters' after "Obsolete ".
    char about[256] = {};
    EXPECT_EQ(f->About(about), 0);
    // Twins are recognised by their out flags, so a new twin entry needs this same value to be
    // compared as one.
    if (d.outFlags == 0x200000) {
      ASSERT_FALSE(currentAbout.empty()) << "a current filter comes first in the table";
      EXPECT_EQ(std::string(about), "Obsolete " + currentAbout);
    } else {
      currentAbout = about;
      // Searching backwards from position 0 can match at the start only, and the carriage return
      // in the pattern makes the version fill the whole first line.
      EXPECT_EQ(currentAbout.rfind("Kervala 7.0.0.377\r", 0), 0u) << currentAbout;
    }
    // Destroys the second instance before the host finishes; left to the end of the scope, it
    // would outlive that call.
    f.reset();
    hosted.Finish();
  }
}

}  // namespace
