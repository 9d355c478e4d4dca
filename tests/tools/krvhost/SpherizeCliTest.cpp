// "KRV Spherize" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostSpherize : public KrvhostDistortFixture {};

TEST_F(KrvhostSpherize, EachDepthSpherizesAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Depth %=50"},
        {"Depth %=-100", "Center=20,15", "Height=70"},
        {"Depth %=100", "Height=80", "Undistort=30"},
        {"Depth %=-60", "Width follows Height=off", "Width=60", "Height=40", "Clip to Sphere=on"},
        {"Depth %=80", "Width follows Height=off", "Width=0", "Clip to Sphere=on"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Spherize", settings);
    }
}

TEST_F(KrvhostSpherize, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Spherize", "KRV Spherize", 77,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Center", "point", none, none, {50, 50}, -1, {}},
                    {4, 2, "Width follows Height", "checkbox", none, none, {1}, -1, {}, true},
                    {5, 3, "Clip to Sphere", "checkbox", none, none, {0}, -1, {}},
                    {6, 4, "Height", "slider", {0, 1000}, {0, 100}, {50}, 2, {}},
                    {7, 5, "Width", "slider", {0, 1000}, {0, 100}, {50}, 2, {}},
                    {8, 6, "Depth %", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
                    {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}}},
                   &params);
    // The chooser's shapes end with the one about "Center".
    std::vector<std::string> shapes;
    for (const JsonValue& p : params.mArray)
        if (p["name"].mString == "Shape")
            for (const JsonValue& item : p["items"].mArray) shapes.push_back(item.mString);
    ASSERT_EQ(shapes.size(), 11u);
    EXPECT_EQ(shapes.back(), "Distance to Effect Center");
}

} // namespace
} // namespace krvhost_test
