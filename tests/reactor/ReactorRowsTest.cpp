// The group's rows, transcribed row by row from the filter tables that carry them: identifiers,
// names, row flags, item counts or precisions and popup items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reactor/ReactorRows.h"

namespace {

using namespace GEN2;

// One row as the table should hold it. For a popup, number is the item count and items the text
// joined by bars; for the others number is 0 or 2 and items is null.
struct ExpectedRow {
  uint32_t id;
  const char* name;
  int64_t flags;
  int64_t number;
  const char* items;
};

// "Unused" comes first, so three reactive names make the four items that the Apply Parameter rows
// count.
constexpr const char* kApply = "Unused|Red Offset|Green Offset|Blue Offset";
constexpr const char* kEffect = "Replace Value|Add to Value|Subtract from Value";
// Eleven items, in the order of the output range codes 0 to 10; code 3, for example, drives from 0
// to the target's maximum.
constexpr const char* kRange =
    "Custom|0 to Current Value|Current Value to 0|0 to Max|Max to 0|Min to Max|Max to Min|Current Value to Max|Max "
    "to Current Value|Current Value to Min|Min to Current Value";
// Seven items, matching the count in the three Falloff rows. The comparison is by exact text, so
// spelling and capitals count.
constexpr const char* kFalloff =
    "Unused (Immediate)|Linear|Quadratic Hard|Quadradic Soft|Sustain|Build Up to Max|Build Up Indefinitely";
// Slot A has nothing to link to, so its Sampler row counts three items; slots B and C add the link
// to A and count four.
constexpr const char* kSamplerA = "Box Percentage|Max Frequency|Toggle ON/OFF";
constexpr const char* kSamplerBC = "Box Percentage|Max Frequency|Toggle ON/OFF|Link to Sampler from Apply Options A";

// The Beat Reactor rows of "KRV Color Offset", in table order.
const ExpectedRow kThreeSlotRows[] = {
    {0xCA4, "Enable Beat Reactor", 0x80, 0, nullptr},
    {0xBB9, "Beat Reactor", 0x20, 2, nullptr},
    {0x9A0173, "Beat Reactor Preset", 0x20, 2, nullptr},
    {0xCA1, "Audio Source", 0x20, 2, "Host Layer|External File"},
    {0xC63, "Host Sound Layer", 0x60, 0, nullptr},
    {0xCA2, "External File", 0x42, 0, nullptr},
    {0xCA3, "Watch Folder", 0x42, 0, nullptr},
    {0x9B0008, "Hidden", 0x20, 2, nullptr},
    {0xBC8, "Channel", 0x02, 3, "Mixed|Left Only|Right Only"},
    {0xBC3, "Delay (sec)", 0x20, 2, nullptr},
    {0xC64, "Show Graph", 0x02, 4, "Yes|No|Only in Draft Mode|With Black Background"},
    {0xBCD, "Apply Parameter A", 0x42, 4, kApply},
    {0xC27, "Audio Apply Options A", 0x20, 2, nullptr},
    {0xC0E, "Effect on Parameter", 0x02, 3, kEffect},
    {0xBD7, "Output Range", 0x02, 11, kRange},
    {0xBDC, "Output Min", 0x20, 2, nullptr},
    {0xBE1, "Output Max", 0x20, 2, nullptr},
    {0xC09, "Apply Strength (%)", 0x20, 2, nullptr},
    {0xC13, "Falloff", 0x42, 7, kFalloff},
    {0xC18, "Falloff Time (sec)", 0x20, 2, nullptr},
    {0xC36, "Sampler", 0x02, 3, kSamplerA},
    {0xC45, "Sampler Corner 1", 0x20, 2, nullptr},
    {0xC54, "Sampler Corner 2", 0x20, 2, nullptr},
    {0xC2C, "", 0x20, 2, nullptr},
    {0xBCE, "Apply Parameter B", 0x42, 4, kApply},
    {0xC28, "Audio Apply Options B", 0x20, 2, nullptr},
    {0xC0F, "Effect on Parameter", 0x02, 3, kEffect},
    {0xBD8, "Output Range", 0x02, 11, kRange},
    {0xBDD, "Output Min", 0x20, 2, nullptr},
    {0xBE2, "Output Max", 0x20, 2, nullptr},
    {0xC0A, "Apply Strength (%)", 0x20, 2, nullptr},
    {0xC14, "Falloff", 0x42, 7, kFalloff},
    {0xC19, "Falloff Time (sec)", 0x20, 2, nullptr},
    {0xC37, "Sampler", 0x02, 4, kSamplerBC},
    {0xC46, "Sampler Corner 1", 0x20, 2, nullptr},
    {0xC55, "Sampler Corner 2", 0x20, 2, nullptr},
    {0xC2D, "", 0x20, 2, nullptr},
    {0xBCF, "Apply Parameter C", 0x42, 4, kApply},
    {0xC29, "Audio Apply Options C", 0x20, 2, nullptr},
    {0xC10, "Effect on Parameter", 0x02, 3, kEffect},
    {0xBD9, "Output Range", 0x02, 11, kRange},
    {0xBDE, "Output Min", 0x20, 2, nullptr},
    {0xBE3, "Output Max", 0x20, 2, nullptr},
    {0xC0B, "Apply Strength (%)", 0x20, 2, nullptr},
    {0xC15, "Falloff", 0x42, 7, kFalloff},
    {0xC1A, "Falloff Time (sec)", 0x20, 2, nullptr},
    {0xC38, "Sampler", 0x02, 4, kSamplerBC},
    {0xC47, "Sampler Corner 1", 0x20, 2, nullptr},
    {0xC56, "Sampler Corner 2", 0x20, 2, nullptr},
    {0xC2E, "", 0x20, 2, nullptr},
    {0xC76, "Audio Spectrum Options", 0x20, 2, nullptr},
    {0xC75, "Freq Resolution", 0x02, 6, "32|64|128|256|512|1028"},
    {0xC70, "Scale (%)", 0x20, 2, nullptr},
    {0xC6D, "Sub-Bass (%)", 0x20, 2, nullptr},
    {0xC6C, "Bass (%)", 0x20, 2, nullptr},
    {0xC6E, "Mid-Range (%)", 0x20, 2, nullptr},
    {0xC6F, "Treble (%)", 0x20, 2, nullptr},
    {0xC72, "Low Cutoff dB", 0x20, 2, nullptr},
    {0xC73, "Min Freq (Hz)", 0x20, 2, nullptr},
    {0xC74, "Max Freq (Hz)", 0x20, 2, nullptr},
    {0xC71, "Smoothness (%)", 0x22, 2, nullptr},
    {0xC77, "", 0x20, 2, nullptr},
    {0xBBC, "Audio Graph Options", 0x20, 2, nullptr},
    {0xC78, "Graph Opacity", 0x20, 2, nullptr},
    {0xC65, "Graph Top Left Corner", 0x20, 2, nullptr},
    {0xC68, "Graph Bottom Right Corner", 0x20, 2, nullptr},
    {0xBBD, "", 0x20, 2, nullptr},
    {0xBBA, "", 0x20, 2, nullptr},
};

// Makes null printable and keeps it distinct from an empty string: a closing row named "" must not
// match a row whose name is null. It also avoids building a std::string from a null pointer, which
// is undefined.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// The size check has to be an ASSERT, because the loop indexes both lists by the same i. It leaves
// only this helper, so a calling test goes on after it.
void ExpectRows(const std::vector<AEParamInfo>& rows, const std::vector<ExpectedRow>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // Names the row in each failure message below, since many rows share a name such as "Output
    // Min" or have a blank one.
    SCOPED_TRACE("row " + std::to_string(i) + " " + Text(expected[i].name));
    EXPECT_EQ(rows[i].mParamID, int64_t(expected[i].id));
    EXPECT_EQ(Text(rows[i].mName), Text(expected[i].name));
    EXPECT_EQ(rows[i].mFlags, expected[i].flags);
    EXPECT_EQ(rows[i].mNumber, expected[i].number);
    EXPECT_EQ(Text(rows[i].mText), Text(expected[i].items));
    // These three fields have the same value in every row, so they are checked here and not
    // carried in ExpectedRow.
    EXPECT_EQ(rows[i].mReserved1, -1);
    EXPECT_EQ(rows[i].mReserved2, -1);
    EXPECT_EQ(rows[i].mHasDefault, 0);
  }
}

// The count is 11 leading rows, 13 for each of the three slots and 18 for the spectrum and graph
// groups and the closing rows: 11 + 39 + 18 = 68.
TEST(ReactorRows, ThreeSlotsAreTheSixtyEightRowsOfTheColorOffsetTable) {
  const std::vector<AEParamInfo> rows =
      MakeAudioReactorRows(3, ReactorApplyItems({"Red Offset", "Green Offset", "Blue Offset"}));
  EXPECT_EQ(rows.size(), size_t(kReactorRowsThreeSlots));
  ExpectRows(rows, std::vector<ExpectedRow>(std::begin(kThreeSlotRows), std::end(kThreeSlotRows)));
}

// Derives the expected rows from the three-slot table, so an edit to a shared row there changes
// both tests. With one slot the names lose their letter but keep the blank before it.
TEST(ReactorRows, OneSlotKeepsSlotAWithTrailingBlankNames) {
  const char* items = ReactorApplyItems({"Angle", "Blur Length"});
  const std::vector<AEParamInfo> rows = MakeAudioReactorRows(1, items);
  EXPECT_EQ(rows.size(), size_t(kReactorRowsOneSlot));
  // The leading rows, slot A's block, then the spectrum and graph groups and the end.
  std::vector<ExpectedRow> expected(std::begin(kThreeSlotRows), std::begin(kThreeSlotRows) + 24);
  // Skips indices 24 to 49, the 26 rows of slots B and C, and leaves 24 + 18 = 42 rows. Inserting
  // a row above index 50 of the table means moving both this offset and the 24.
  expected.insert(expected.end(), std::begin(kThreeSlotRows) + 50, std::end(kThreeSlotRows));
  // Index 11 is the first row after the 11 leading ones, slot A's Apply Parameter; index 12 opens
  // its options group.
  expected[11].name = "Apply Parameter ";
  // "Unused" and the two reactive names.
  expected[11].number = 3;
  expected[11].items = "Unused|Angle|Blur Length";
  expected[12].name = "Audio Apply Options ";
  ExpectRows(rows, expected);
}

// The rows are given a bare pointer to this text, so it has to outlast the call that made it.
TEST(ReactorRows, ApplyItemsComeFromTheReactiveNamesAndLiveOn) {
  const char* first = ReactorApplyItems({"Horizontal", "Vertical"});
  EXPECT_STREQ(first, "Unused|Horizontal|Vertical");
  // Compares addresses, not characters: asking again with an equal list must return the same
  // stored text.
  EXPECT_EQ(ReactorApplyItems({"Horizontal", "Vertical"}), first);  // one text per list
  EXPECT_STREQ(ReactorApplyItems({}), "Unused");
  // Read again after another list was requested, to show that the later request left the first
  // text in place.
  EXPECT_STREQ(first, "Unused|Horizontal|Vertical");
}

}  // namespace
