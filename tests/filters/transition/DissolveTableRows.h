// A dissolve table's rows against their transcription: identifier, name, flags, count,
// items, and the default only the layers to reveal carry (-1).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "shell/params/ShellParamTypes.h"

namespace dissolvetest {

struct Row {
  uint32_t id;
  const char* name;
  int64_t flags, count;
  const char* items;
};

// The 27 items of the apply-mode popups.
inline constexpr const char* kModes =
    "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
    "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
    "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";

// The "Animation Tuning" group, from its start to its end.
inline const std::vector<Row> kTuningRows = {
    {0x7100b0, "Animation Tuning", 0x20, 2, nullptr},
    {0x7100af, "View Ease Curve", 0x20, 2, ""},
    {0x7100ab, "Hold In", 0x2, 1, nullptr},
    {0x7100ac, "Hold Out", 0x2, 1, nullptr},
    {0x7100ad, "Ease In", 0x2, 1, nullptr},
    {0x7100ae, "Ease Out", 0x2, 1, nullptr},
    {0x7100b1, "", 0x20, 2, nullptr},
};

// Runs of rows one after the other.
inline std::vector<Row> Joined(std::vector<Row> head, const std::vector<Row>& middle, const std::vector<Row>& tail) {
  head.insert(head.end(), middle.begin(), middle.end());
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The first rows.size() rows of table.
inline void ExpectRows(std::span<const AEParamInfo> table, const std::vector<Row>& rows) {
  ASSERT_GE(table.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i << " " << rows[i].name);
    EXPECT_EQ(table[i].mParamID, rows[i].id);
    EXPECT_STREQ(table[i].mName, rows[i].name);
    EXPECT_EQ(table[i].mFlags, rows[i].flags);
    EXPECT_EQ(table[i].mNumber, rows[i].count);
    if (rows[i].items == nullptr) {
      EXPECT_EQ(table[i].mText, nullptr);
    } else {
      EXPECT_STREQ(table[i].mText, rows[i].items);
    }
    // The layers to reveal (and the difference filters' layer) default to none.
    const bool layer = rows[i].id == 0x71003f || rows[i].id == 0x790038;
    EXPECT_EQ(table[i].mHasDefault, layer ? 1 : 0);
    EXPECT_EQ(table[i].mDefault, layer ? 0xFFFFFFFFu : 0u);
  }
}

}  // namespace dissolvetest
