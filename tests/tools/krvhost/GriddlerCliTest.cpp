// "KRV Griddler" through the built krvhost: the parameters `info` lists row by row, and cut
// tiles rendered in the three depths, the integer depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Runs the filter through the fixture's depth comparison and checks the head and the tail of its
// parameter list. Both tests leave the running of krvhost to shared helpers and supply the
// settings and the expected rows.
class KrvhostGriddler : public KrvhostDistortFixture {};

TEST_F(KrvhostGriddler, CutTilesRenderAlikeInEachDepth)
{
    // The scales 150 and -130 lie beyond the narrower range of -100 to 100 in the rows below but
    // inside the wider one of -2000 to 2000. The negative case also turns "Lock Scale" on.
    const std::vector<std::vector<std::string>> cases = {
        {"Horizontal Scale=150", "Vertical Scale=150", "Rotation=30"},
        {"Horizontal Scale=60", "Vertical Scale=80", "Tile Size=25", "Composite Over Source=on"},
        {"Horizontal Scale=-130", "Lock Scale=on", "Rotation=-45", "Undistort=30"},
    };
    for (const auto& settings : cases) {
        // The first setting differs from case to case, so it is enough to name the one that
        // failed.
        SCOPED_TRACE(settings.front());
        ExpectDepthsAgree("KRV Griddler", settings);
    }
}

TEST_F(KrvhostGriddler, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Griddler", "KRV Griddler", 78,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Horizontal Scale", "slider", {-2000, 2000}, {-100, 100}, {100}, 1, {}},
                    {4, 2, "Vertical Scale", "slider", {-2000, 2000}, {-100, 100}, {100}, 1, {}},
                    {5, 0x8E000B, "Lock Scale", "checkbox", none, none, {0}, -1, {}, true},
                    {6, 3, "Tile Size", "slider", {1, 200}, {4, 50}, {10}, 1, {}},
                    {7, 4, "Rotation", "angle", none, none, {0}, -1, {}},
                    {8, 5, "Cut Tiles", "checkbox", none, none, {1}, -1, {}},
                    {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}},
                    {10, 0x8E0068, "Composite Over Source", "checkbox", none, none, {0}, -1, {}}},
                   &params);
    // An assertion that fails inside a helper leaves just the helper, so the size is checked again
    // before element 77 is read.
    ASSERT_EQ(params.mArray.size(), 78u);
    EXPECT_EQ(params.mArray[77]["id"].mNumber, double(0x61001C));
}

} // namespace
} // namespace krvhost_test
