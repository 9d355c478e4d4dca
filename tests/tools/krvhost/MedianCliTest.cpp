// "KRV Median" through the built krvhost: the rows `info` lists as published, "Blur Matte"
// among the chooser's, and renders in the three depths within one 8-bit level of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostMedian : public KrvhostDistortFixture {};

const std::vector<double> kNone;

TEST_F(KrvhostMedian, InfoListsTheRowsAsPublished)
{
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {9, 1, "Channels", "popup", kNone, kNone, {1}, -1, {"RGBA", "RGB", "Red", "Green", "Blue", "Alpha"}},
        {10, 2, "Lock Vertical", "checkbox", kNone, kNone, {1}, -1, {}, true},
        {11, 3, "Horizontal", "slider", {0, 100}, {0, 10}, {0}, 0, {}},
        {12, 4, "Vertical", "slider", {0, 100}, {0, 10}, {0}, 0, {}},
        {13, 0x840027, "Apply Mode", "popup", kNone, kNone, {1}, -1, kApplyModeItems, true},
        {14, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {15, 5, "Blend with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {16, 0x840026, "Apply Pixel Chooser", "popup", kNone, kNone, {2}, -1,
         {"Bias", "Blend", "Bias and Blend", "Bias and Reverse Blend"}},
    };
    JsonValue listed;
    ExpectInfoRows(mTemp, "KRV Median", "KRV Median", 84, rows, &listed);
    bool blurMatte = false;
    for (const JsonValue& p : listed.mArray)
        if (p["name"].mString == "Blur Matte") {
            blurMatte = true;
            EXPECT_EQ(p["default"].mNumber, 5);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, 1000);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, 50);
        }
    EXPECT_TRUE(blurMatte);
}

TEST_F(KrvhostMedian, EachDepthFiltersAlike)
{
    // The test picture is smooth, so the medians alone change little of it: each setting also
    // lays the median over the source in a mode, whose own rounding in each depth allows one
    // level more.
    const std::vector<std::vector<std::string>> settings = {
        {"Horizontal=2", "Apply Mode=Screen"},
        {"Lock Vertical=off", "Horizontal=10", "Vertical=1", "Apply Mode=Difference"},
        {"Channels=Red", "Horizontal=5", "Apply Mode=Multiply"},
        {"Horizontal=5", "Apply Mode=Screen", "Apply Mix=50"},
        {"Horizontal=10", "Blend with Original=50", "Apply Mode=Lighten"},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.front());
        ExpectDepthsAgree("KRV Median", s, {}, 2);
    }
}

}  // namespace
}  // namespace krvhost_test
