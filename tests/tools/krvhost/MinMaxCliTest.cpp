// "KRV MinMax" through the built krvhost: the rows `info` lists as published, and renders in
// the three depths within one 8-bit level of each other (the float build keeps 1/4096 steps,
// the 16-bit build multiples of 8).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks "KRV MinMax" from outside, through the built krvhost: first that its published rows match
// a table, then that six settings render alike in the three depths. Both tests rely on the shared
// fixture for the temporary folder and the comparisons.
class KrvhostMinMax : public KrvhostDistortFixture {};

// Stands in the range columns of checkbox and popup rows, which have no limits to compare.
const std::vector<double> kNone;

TEST_F(KrvhostMinMax, InfoListsTheRowsAsPublished)
{
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {9, 1, "Channel", "popup", kNone, kNone, {1}, -1, {"RGB", "RGBA", "Red", "Green", "Blue", "Alpha"}},
        {10, 2, "Operation", "popup", kNone, kNone, {2}, -1,
         {"Minimum", "Maximum", "Minimum then Maximum", "Maximum then Minimum"}},
        {11, 3, "Link Vertical", "checkbox", kNone, kNone, {1}, -1, {}, true},
        {12, 4, "Horizontal Radius", "slider", {0, 32000}, {0, 127}, {0}, 2, {}},
        {13, 5, "Vertical Radius", "slider", {0, 32000}, {0, 127}, {0}, 2, {}},
        {14, 0x7E0006, "Enable Smoother Interpolation", "checkbox", kNone, kNone, {0}, -1, {}},
        {15, 0x7E0007, "Threshold", "slider", {0, 100}, {0, 100}, {0}, 2, {}},
        {16, 0x7E0008, "Deviation Limit", "slider", {0, 100}, {0, 100}, {100}, 2, {}},
        {17, 0x74, "Blend with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    ExpectInfoRows(mTemp, "KRV MinMax", "KRV MinMax", 85, rows);
}

TEST_F(KrvhostMinMax, EachDepthFiltersAlike)
{
    // Each set gives a horizontal radius above its default of 0. The fourth unlinks the vertical
    // radius to use 10 by 2, and the fifth pairs a fractional radius with smoother interpolation.
    const std::vector<std::vector<std::string>> settings = {
        {"Operation=Maximum", "Horizontal Radius=3", "Channel=RGBA"},
        {"Operation=Minimum", "Horizontal Radius=20"},
        {"Operation=Minimum then Maximum", "Horizontal Radius=5"},
        {"Operation=Maximum then Minimum", "Link Vertical=off", "Horizontal Radius=10", "Vertical Radius=2"},
        {"Operation=Maximum", "Horizontal Radius=2.5", "Enable Smoother Interpolation=on"},
        {"Operation=Maximum", "Horizontal Radius=6", "Threshold=2", "Deviation Limit=10"},
    };
    for (const auto& s : settings) {
        // Three sets begin with "Operation=Maximum", so the trace adds the second setting to tell
        // them apart; each set therefore needs at least two entries.
        SCOPED_TRACE(s.front() + " " + s[1]);
        ExpectDepthsAgree("KRV MinMax", s, {}, 1);
    }
}

}  // namespace
}  // namespace krvhost_test
