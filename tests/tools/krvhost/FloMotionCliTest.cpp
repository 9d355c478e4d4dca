// "KRV Flo Motion" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Adds nothing to the fixture but a suite name of its own for these tests.
class KrvhostFloMotion : public KrvhostDistortFixture {};

TEST_F(KrvhostFloMotion, EachDepthFlowsAlike)
{
    // The amounts cover both signs, one knot and two. The last, 4, lies outside the slider's -1 to
    // 1 but inside the valid -16 to 16, so values that can be typed but not dragged are rendered
    // too.
    const std::vector<std::vector<std::string>> cases = {
        {"Knot 1 Amount=0.1", "Knot 2 Amount=-0.1"},
        {"Knot 1 Amount=-0.5", "Wrap Edges=off"},
        {"Knot 1 Amount=0.3", "Knot 2 Amount=0.2", "Anti-Aliasing=High", "Falloff=1.5"},
        {"Knot 1 Amount=4", "Fine Controls=on", "Knot 1=20,15", "Undistort=30"},
    };
    for (const auto& settings : cases) {
        // The size test keeps settings[1] from being read past the end if a case with a single
        // setting is added.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Flo Motion", settings);
    }
}

TEST_F(KrvhostFloMotion, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Rows are listed from 2 without a gap. The lower bound of Falloff is exactly 65/65536, the
    // 16.16 fixed-point value next below 0.001, and has to stay written in full.
    ExpectInfoRows(mTemp, "KRV Flo Motion", "KRV Flo Motion", 147,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Fine Controls", "checkbox", none, none, {0}, -1, {}},
                    {4, 2, "Knot 1", "point", none, none, {25, 25}, -1, {}},
                    {5, 3, "Knot 1 Amount", "slider", {-16, 16}, {-1, 1}, {0}, 2, {}},
                    {6, 4, "Knot 2", "point", none, none, {75, 75}, -1, {}},
                    {7, 5, "Knot 2 Amount", "slider", {-16, 16}, {-1, 1}, {0}, 2, {}},
                    {8, 6, "Wrap Edges", "checkbox", none, none, {1}, -1, {}},
                    {9, 7, "Anti-Aliasing", "popup", none, none, {1}, -1, {"Low", "Medium", "High"}},
                    {10, 8, "Falloff", "slider", {0.0009918212890625, 10}, {0.0009918212890625, 10}, {1}, 3, {}},
                    {11, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
