// The tracker group's descriptors, its parameter-table entries and its mode-control list,
// each checked row by row against an independent transcription.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/params/ShellParamTypes.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/TrackerDescriptors.h"

namespace {

// Returns fixed values from its own overrides. What the tests exercise (`InitParameterMap`,
// `GetMTModeControls`, `GetNumMotionTrackers`, `GetMTApplyParam`) is inherited, so they see the
// tracker base's own answers.
class BareTrackerFilter : public AEMotionTrackerFilter {
 public:
  const char* GetFilterName() const override { return "KRV Tracker Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

// type; valid range; slider range; default (float for sliders and points, the word otherwise);
// value-kind flag. Colours give their default as alpha-red-green-blue bytes in `word`.
struct Row {
  uint32_t id;
  uint8_t type;
  float lo, hi, sliderLo, sliderHi, dephault;
  uint32_t word;
  bool flag;
};
// Leaves the range at 0..0, which `ExpectRows` takes as "no range": it then compares `word` and
// `flag` and ignores the floats.
Row V(uint32_t id, uint8_t type, uint32_t word, bool flag = false) { return {id, type, 0, 0, 0, 0, 0, word, flag}; }
// `lo` and `hi` must differ, or `ExpectRows` would check the row as a plain word and skip its
// bounds.
Row S(uint32_t id, uint8_t type, float lo, float hi, float slo, float shi, float d) {
  return {id, type, lo, hi, slo, shi, d, 0, false};
}
// Packs an opaque colour: (0, 220, 60) becomes 0xFF00DC3C. Type 12 is what makes `ExpectRows`
// unpack the word again.
Row C(uint32_t id, uint8_t r, uint8_t g, uint8_t b) {
  return {id, 12, 0, 0, 0, 0, 0, (255u << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b, false};
}

// Builds 74 literal rows and 30 more from the loops, 104 with no identifier repeated. The order is
// free, since `ExpectRows` looks each row up by identifier.
std::vector<Row> ExpectedRows(bool finalCut) {
  // Only slider ends depend on the host; valid ranges and defaults are the same in both cases.
  const float trim = finalCut ? 30000 : 300, offset = finalCut ? 1000 : 300, path = finalCut ? 1000 : 100;
  std::vector<Row> rows = {
      V(0x400084, 17, 0), S(0x400085, 52, 0, 30000, 0, 30000, 0.1f), V(0x400086, 18, 0),
      S(0x400087, 14, 0, 100, 0, 100, 30), V(0x400001, 19, 0), V(0xFDE, 18, 0), V(0x400048, 18, 3),
      V(0x400034, 17, 0), V(0x400035, 17, 0), V(0x400036, 17, 0), V(0x400037, 17, 0),
      S(0x400002, 30, 0, 1, 0, 1, 0.2f), S(0x400003, 3, 0, 1, 0, 1, 0.5f), S(0x400004, 30, 0, 1, 0, 1, 0.3f),
      S(0x400005, 3, 0, 1, 0, 1, 0.5f), V(0x40003C, 17, 0), S(0x400080, 2, 0, 1, 0, 1, 0.5f),
      S(0x400081, 3, 0, 1, 0, 1, 0.5f), V(0x40001D, 17, 1, true), V(0x40002F, 17, 1, true), V(0x40003D, 18, 1),
      S(0x40004F, 0, -30000, 30000, -offset, offset, 0), V(0x400050, 17, 0), V(0x40082C, 31, 0),
      V(0x400083, 31, 0), V(0x400015, 28, 0), V(0x40082A, 17, 0), V(0x400806, 18, 3), V(0x400805, 18, 0),
      V(0x400828, 23, 0), V(0x400829, 24, 0), V(0x400045, 23, 0), V(0x400046, 24, 0), V(0x40082D, 23, 0),
      V(0x40082E, 24, 0), V(0x40082F, 32, 0), V(0x400830, 32, 0), V(0x40004E, 17, 0),
      S(0x400030, 0, 0, 255, 0, 255, 0), S(0x400031, 0, 0, 255, 0, 255, 255), S(0x400032, 0, 0, 10, 0, 5, 1),
      S(0x400033, 0, -100, 100, -100, 100, 0), V(0x400020, 18, 0, true), V(0x40004B, 17, 1),
      V(0x400060, 23, 0), V(0x400061, 24, 0), V(0x40005D, 17, 0), V(0x40005E, 17, 0),
      S(0x40005F, 0, 1, 10000, 1, path, 100), C(0x400062, 0, 220, 60), C(0x400063, 255, 0, 0),
      C(0x400064, 0, 0, 255), V(0x400065, 18, 1, true), V(0x40006C, 18, 2, true), V(0x40006E, 18, 0, true),
      V(0x400074, 18, 1, true), S(0x40006F, 0, 1, 10, 1, 10, 6), S(0x400070, 0, 0, 10, 1, 20, 4),
      V(0x40006D, 17, 1), V(0x400071, 17, 1), C(0x400072, 255, 160, 0), C(0x400073, 140, 140, 140),
      C(0x400069, 255, 50, 255), S(0x40006A, 0, -1, 1, -1, 1, 0.17f), V(0x400075, 17, 1), V(0x400077, 17, 1),
      V(0x400078, 17, 1), V(0x400076, 18, 0, true), V(0x40007E, 23, 0), V(0x40007F, 24, 0),
      V(0x400079, 18, 0, true), S(0x400049, 0, 0, 1000, 0, 15, 0), S(0x40004D, 0, -50, 100, -50, 100, 20),
      V(0x40007A, 17, 0)};
  // These identifiers are not contiguous, hence the list. The slider covers just -1..1 of a valid
  // range of -100..100.
  for (uint32_t id : {0x400006u, 0x400007u, 0x400008u, 0x400009u, 0x400038u, 0x400039u, 0x40003Au, 0x40003Bu,
                      0x40003Eu, 0x40003Fu}) {
    rows.push_back(S(id, 0, -100, 100, -1, 1, 0));
  }
  for (uint32_t id : {0x40000Au, 0x40000Bu, 0x40001Bu, 0x40001Cu}) rows.push_back(S(id, 0, 3, 50, 3, 50, 3));
  // The end is inclusive: 0x400059 to 0x40005C gives four rows.
  for (uint32_t id = 0x400059; id <= 0x40005C; ++id) rows.push_back(S(id, 0, 5, 100, 5, 100, 10));
  for (uint32_t id = 0x400027; id <= 0x40002A; ++id) rows.push_back(S(id, 14, 0, 30000, 0, trim, 0));
  // The default of 30000 is the top of the valid range, not of the slider, so with the narrow
  // `trim` of 300 it lies beyond the slider's end.
  for (uint32_t id = 0x40002B; id <= 0x40002E; ++id) rows.push_back(S(id, 14, 0, 30000, 0, trim, 30000));
  for (uint32_t id = 0x400023; id <= 0x400026; ++id) rows.push_back(S(id, 0, -10000, 10000, 0, 100, 100));
  return rows;
}

// Each distinct row has to be found and the sizes have to agree, which together rule out extra
// rows in the map. A failed ASSERT leaves only this helper, not the calling test.
void ExpectRows(const ParamDescription& map, bool finalCut) {
  const std::vector<Row> rows = ExpectedRows(finalCut);
  // Checks the transcription itself, so that a row lost from `ExpectedRows` is not mistaken for a
  // fault in the map.
  ASSERT_EQ(rows.size(), 104u);
  EXPECT_EQ(map.size(), 104u);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.id);
    const auto found = map.Find(row.id);
    // Has to stop here on a missing row, because the lines below dereference `found`.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->mParameterType, row.type);
    // Colours are tested first: their range is 0..0 too, so they would otherwise fall through to
    // the plain word comparison.
    if (row.type == 12) {
      EXPECT_EQ(found->mDefaultValue, ParameterValue::FromColour(uint8_t(row.word >> 24), uint8_t(row.word >> 16),
                                                                   uint8_t(row.word >> 8), uint8_t(row.word)));
    } else if (row.hi != row.lo) {
      // Bounds are compared exactly, without tolerance, so the transcription has to use the same
      // float values as the descriptors.
      EXPECT_EQ(found->mMinFloat, row.lo);
      EXPECT_EQ(found->mMaxFloat, row.hi);
      EXPECT_EQ(found->mMinSliderFloat, row.sliderLo);
      EXPECT_EQ(found->mMaxSliderFloat, row.sliderHi);
      EXPECT_EQ(found->mDefaultValue, ParameterValue::FromFloat(row.dephault));
      EXPECT_EQ(found->mMasterParamNo, 0u);
      // The one row of type 52, 0x400085, expects UI flags of 8; the other ranged rows expect
      // none.
      EXPECT_EQ(found->mParamUIFlags, row.type == 52 ? 8u : 0u);
    } else {
      EXPECT_EQ(found->mDefaultValue, ParameterValue::FromBits(row.word));
      EXPECT_EQ(found->mReservedFlag, row.flag ? 1 : 0);
    }
  }
  // The size check would miss one identifier swapped for another only if the lookups passed as
  // well; naming these makes the unwanted ones explicit.
  for (uint32_t absent : {0x400017u, 0x400018u, 0x400019u, 0x40001Au, 0x400082u}) EXPECT_FALSE(map.exists(absent));
}

// One test below identifies a host, and the slider ends depend on that, so the identification is
// reset after each test.
class TrackerDescriptors : public ::testing::Test {
 protected:
  void TearDown() override { ResetHostIdentification(); }
};

// No host is identified here, so the narrow slider ends apply: 300 for trim and offset, 100 for
// the path.
TEST_F(TrackerDescriptors, EmptyMapGetsTheHundredAndFourRows) {
  ParamDescription map(false);
  BareTrackerFilter filter;
  filter.InitParameterMap(map, 0);
  ExpectRows(map, false);
}

TEST_F(TrackerDescriptors, FinalCutWidensTheTrimOffsetAndPathSliders) {
  // Final Cut is the After Effects host that carries its key-frame resources.
  SetHostResourceCounter([](uint32_t type) { return type == AESDK_FOURCC('K', 'e', 'y', 'G') ? 1 : 0; });
  PF_InData in{};
  in.appl_id = AESDK_FOURCC('F', 'X', 'T', 'C');
  in.version.major = 13;
  // The resource counter has to be installed before this call, which identifies the host from
  // `in`; it is removed straight afterwards so that it serves this identification alone.
  GetHostType(&in);
  SetHostResourceCounter(nullptr);
  // Without this precondition, a failed identification would show up below as wrong slider ends.
  ASSERT_TRUE(IsRunningFCP());
  ParamDescription map(false);
  BareTrackerFilter filter;
  filter.InitParameterMap(map, 0);
  ExpectRows(map, true);
}

// The row is declared before `InitParameterMap` runs and differs from the group's: 1..20 with
// default 7 against 3..50 with default 3. The total stays at 104 because the filter's row stands
// in for the group's.
TEST_F(TrackerDescriptors, AFiltersOwnRowIsKept) {
  ParamDescription map(false);
  const ParamDescriptor own(1.0f, 20.0f, 1.0f, 20.0f, 7.0f, 0, 0);
  map.Declare(0x40000A, own);
  BareTrackerFilter filter;
  filter.InitParameterMap(map, 0);
  EXPECT_EQ(map.size(), 104u);
  EXPECT_EQ(*map.Find(0x40000A), own);
  // The neighbouring row, which the filter did not declare, still has to be filled in.
  EXPECT_TRUE(map.exists(0x40000B));
}

// One expected table entry. A null `text` and an empty one are different expectations: 0x400084
// needs an empty string, 0x400085 a null pointer.
struct Entry {
  uint32_t id;
  const char* name;
  int64_t flags, number;
  const char* text;
};

// Order matters as well as content, since a filter built from this table gives its controls
// consecutive numbers in row order.
TEST_F(TrackerDescriptors, TableEntriesInOrder) {
  const Entry expected[] = {
      {0x400828, "Motion Tracker", 32, 2, nullptr},
      {0x400015, "Motion Tracker", 32, 2, nullptr},
      {0x400084, "Clear Render Cache", 66, 2, ""},
      {0x400085, "Hidden", 32, 2, nullptr},
      {0x400086, "Minimum Tracker Resolution", 32, 3, "Full|Half|Quarter"},
      {0x400087, "Look Ahead Frames", 2, 0, nullptr},
      {0x400045, "Preprocess", 32, 2, nullptr},
      {0x40004E, "View Preprocessed Source", 32, 2, nullptr},
      {0x400030, "Input Black", 0, 1, nullptr},
      {0x400031, "Input White", 0, 1, nullptr},
      {0x400032, "Gamma", 0, 2, nullptr},
      {0x400033, "Blur - Sharpen", 0, 1, nullptr},
      {0x400046, "", 32, 2, nullptr},
      {0x400001, "Tracking Source Layer", 32, 0, nullptr},
      {0x40082A, "Track On-the-Fly", 32, 2, nullptr},
      {0x40006C, "View", 32, 7,
       "Tracker Regions|Motion Path|Regions and Motion Path|Motion Path with Frame Boxes|Path with Boxes - Dark "
       "Background|Path Boxes No Offset|Paths Boxes No Offset - Dark"},
      {0x40005D, "Show Motion Path", 32, 2, nullptr},
      {0x40005F, "Path Frames", 2, 0, nullptr},
      {0x400002, "Tracker Center KF", 32, 0, nullptr},
      {0x400805, "Input Channel", 32, 5, "Luminance|Saturation|Red|Green|Blue"},
      {0x400806, "Sub-Pixel Accuracy", 32, 9, "1|1:2|1:4|1:8|1:16|1:32|1:64|1:128|1:256"},
      {0x400027, "Start Tracking Frame", 2, 0, nullptr},
      {0x40002B, "End Tracking Frame", 2, 0, nullptr},
      {0x40000A, "Target Width", 4, 0, nullptr},
      {0x400059, "Search Width", 4, 0, nullptr},
      {0x40082F, "Apply", 32, 2, nullptr},
      {0x400006, "Offset X", 32, 3, nullptr},
      {0x400007, "Offset Y", 32, 3, nullptr},
      {0x400048, "Extrapolate Motion", 32, 4, "Off|Start|End|Start and End"},
      {0x400049, "Smooth Motion", 32, 2, nullptr},
      {0x40004D, "Smooth Falloff", 32, 1, nullptr},
      {0x400077, "Smooth On", 32, 2, nullptr},
      {0x400079, "Smoothing Lock", 32, 6, "Trimmed Start and End|Trimmed Start|Trimmed End|Start and End|Start|End"},
      {0x40004F, "Tracker Time Offset", 0, 1, nullptr},
      {0x400050, "Use Offset Only", 32, 2, nullptr},
      {0x400023, "Tracker Auto-Man", 32, 1, nullptr},
      {0x400829, "", 32, 2, nullptr},
  };
  // Guards the loop, which indexes `expected` by the real table's count.
  ASSERT_EQ(std::size(expected), kMTParamInfoCount);
  for (size_t i = 0; i < kMTParamInfoCount; ++i) {
    // Counts from 1, so the trace shows the control number the row gets when the table is
    // installed after the input layer.
    SCOPED_TRACE(i + 1);
    const AEParamInfo& e = kMTParamInfo[i];
    EXPECT_EQ(e.mParamID, expected[i].id);
    EXPECT_STREQ(e.mName, expected[i].name);
    EXPECT_EQ(e.mFlags, expected[i].flags);
    EXPECT_EQ(e.mNumber, expected[i].number);
    if (expected[i].text == nullptr) {
      EXPECT_EQ(e.mText, nullptr);
    } else {
      EXPECT_STREQ(e.mText, expected[i].text);
    }
    // Only the tracking source layer, 0x400001, is marked as having a default; the default value
    // itself is 0 in every row.
    EXPECT_EQ(e.mHasDefault, expected[i].id == 0x400001 ? 1 : 0);
    EXPECT_EQ(e.mDefault, 0u);
  }
}

TEST_F(TrackerDescriptors, ModeControlsListThirtyEightIdentifiers) {
  BareTrackerFilter filter;
  // The list carries no length: -1 ends it and is not counted among the 38.
  const int* list = filter.GetMTModeControls();
  std::vector<int> ids;
  while (*list != -1) ids.push_back(*list++);
  ASSERT_EQ(ids.size(), 38u);
  EXPECT_EQ(ids.front(), 0x400045);
  // This identifier is listed although `ExpectRows` requires it to be absent from the map, so a
  // mode control need not have a descriptor.
  EXPECT_EQ(ids[33], 0x400082);
  EXPECT_EQ(ids.back(), 0x400087);
  EXPECT_EQ(filter.GetNumMotionTrackers(), 1);
  // 0 means that tracker 0 drives no parameter.
  EXPECT_EQ(filter.GetMTApplyParam(0), 0);
}

}  // namespace
