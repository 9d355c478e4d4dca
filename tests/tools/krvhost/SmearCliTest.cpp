// "KRV Smear" through the built krvhost: the parameters `info` lists row by row, and renders
// in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostSmear : public KrvhostDistortFixture {};

TEST_F(KrvhostSmear, EachDepthSmearsAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Completion=1"},
        {"Completion=1.5", "Radius=0.3"},
        {"Completion=-0.8", "Smear From=35,25", "Smear To=15,10", "Radius=0.2"},
        {"Completion=1", "Radius=0.25", "Undistort=40"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Smear", settings);
    }
}

TEST_F(KrvhostSmear, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Smear", "KRV Smear", 75,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Smear From", "point", none, none, {50, 50}, -1, {}},
                    {4, 2, "Smear To", "point", none, none, {75, 25}, -1, {}},
                    {5, 3, "Completion", "slider", {-4, 4}, {-1, 1}, {0}, 3, {}},
                    {6, 4, "Radius", "slider", {0, 4}, {0, 1}, {0.125}, 3, {}},
                    {7, 0x7A0008, "Undistort", "slider", {-10000, 10000}, {0, 100}, {0}, 1, {}}},
                   &params);
    // The chooser's shapes end with "Distance to Line".
    std::vector<std::string> shapes;
    for (const JsonValue& p : params.mArray)
        if (p["name"].mString == "Shape")
            for (const JsonValue& item : p["items"].mArray) shapes.push_back(item.mString);
    ASSERT_EQ(shapes.size(), 10u);
    EXPECT_EQ(shapes.back(), "Distance to Line");
}

} // namespace
} // namespace krvhost_test
