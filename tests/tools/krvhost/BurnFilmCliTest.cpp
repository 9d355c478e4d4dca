// "KRV Burn Film" through the built krvhost: the parameters `info` lists row by row, and the
// burn at a few settings in the three depths, the integer ones within two 8-bit levels of
// float (the integer builds truncate their products).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostBurnFilm : public KrvhostDistortFixture {};

TEST_F(KrvhostBurnFilm, EachDepthBurnsTheSameHoles)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Burn Amount=75"},
        {"Burn Amount=40", "Hole Count=300", "Seed=7"},
        {"Burn Amount=120", "Blacken Edges=off"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Burn Film", settings);
    }
}

TEST_F(KrvhostBurnFilm, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Burn Film", "KRV Burn Film", 79,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Burn Amount", "slider", {0, 500}, {0, 100}, {25}, 1, {}},
                    {4, 2, "Center", "point", none, none, {50, 50}, -1, {}},
                    {5, 3, "Seed", "slider", {0, 5000}, {0, 500}, {0}, 0, {}},
                    {6, 0x7A00BB, "Hole Count", "slider", {1, 5000}, {0, 200}, {64}, 0, {}},
                    {7, 0x7A00BC, "Hole Strength ", "slider", {1, 10000}, {10, 1000}, {100}, 1, {}},
                    {8, 0x7A00BE, "Initial Scale ", "slider", {1, 10000}, {10, 1000}, {100}, 1, {}},
                    {9, 0x7A00BD, "Alpha Slope ", "slider", {1, 10000}, {10, 500}, {100}, 1, {}},
                    {10, 0x7A00BA, "Blacken Edges", "checkbox", none, none, {1}, -1, {}},
                    {11, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}},
                   &params);
    const JsonValue& shape = params.mArray.at(55);
    EXPECT_EQ(shape["name"].mString, "Shape");
    ASSERT_EQ(shape["items"].mArray.size(), 11u);
    EXPECT_EQ(shape["items"].mArray[10].mString, "Distance to Effect Center");
    const JsonValue& blurMatte = params.mArray.at(74);
    EXPECT_EQ(blurMatte["name"].mString, "Blur Matte");
    EXPECT_EQ(blurMatte["valid"].mArray.at(1).mNumber, 1000);
    EXPECT_EQ(blurMatte["slider"].mArray.at(1).mNumber, 50);
    EXPECT_EQ(blurMatte["default"].mNumber, 5);
}

} // namespace
} // namespace krvhost_test
