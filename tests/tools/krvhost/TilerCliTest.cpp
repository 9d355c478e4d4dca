// "KRV Tiler" through the built krvhost: the parameters `info` lists row by row, and renders
// in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Pairs a list of tiling settings, each compared across the depths, with a fixed table of the
// filter's parameters. The class is an empty layer over its base, which supplies the depth
// comparison and the temporary folder. The table's ranges and popup names are also what the
// settings in the first test must fit.
class KrvhostTiler : public KrvhostDistortFixture {};

TEST_F(KrvhostTiler, EachDepthTilesAlike)
{
    // Together with the defaults "Repeat" and "None", the cases reach every choice of Flip and
    // Transparency. The two that set Scale Y also turn off "Lock Scale", which is on by default.
    // Scale X=0 tests the lower end of its range.
    const std::vector<std::vector<std::string>> cases = {
        {"Scale X=0.5"},
        {"Scale X=0.5", "Flip=Unfold", "Softness=2"},
        {"Scale X=0.3", "Flip=Checker 180", "Transparency=Odd Checkers"},
        {"Lock Scale=off", "Scale X=0.4", "Scale Y=0.7", "Flip=Checker Flip V", "Center=10,20"},
        {"Scale X=0.25", "Flip=Checker Flip H", "Transparency=Even Checkers", "Undistort=40"},
        {"Scale X=0.5", "Blend with Original=0.5"},
        {"Lock Scale=off", "Scale X=0", "Scale Y=0.5", "Transparency=Odd Checkers"},
    };
    for (const auto& settings : cases) {
        // Two settings are needed to tell cases apart: "Scale X=0.5" opens three of them and "Lock
        // Scale=off" two.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Tiler", settings);
    }
}

TEST_F(KrvhostTiler, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // "Blend with Original" runs from 0 to 1 here, so the 0.5 used above is its middle.
    // "Undistort" accepts -1000 to 1000 although its second range covers only 0 to 100.
    ExpectInfoRows(mTemp, "KRV Tiler", "KRV Tiler", 147,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Scale X", "slider", {0, 1}, {0, 1}, {1}, 2, {}},
                    {4, 0x8E001E, "Scale Y", "slider", {0, 1}, {0, 1}, {1}, 2, {}},
                    {5, 0x8E000B, "Lock Scale", "checkbox", none, none, {1}, -1, {}, true},
                    {6, 2, "Center", "point", none, none, {50, 50}, -1, {}},
                    {7, 0x8E001F, "Softness", "slider", {0, 10}, {0, 2}, {1}, 2, {}},
                    {8, 0x8E001D, "Flip", "popup", none, none, {1}, -1,
                     {"Repeat", "Checker Flip H", "Checker Flip V", "Unfold", "Checker 180"}},
                    {9, 0x8E0021, "Transparency", "popup", none, none, {1}, -1, {"None", "Odd Checkers", "Even Checkers"}},
                    {10, 3, "Blend with Original", "slider", {0, 1}, {0, 1}, {0}, 1, {}},
                    {11, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
