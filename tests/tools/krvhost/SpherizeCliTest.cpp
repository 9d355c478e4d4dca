// "KRV Spherize" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"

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

struct Row {
    int index;
    double id;  // as stored
    const char* name;
    const char* kind;
    std::vector<double> valid, slider;  // empty: none listed
    double dephault;                    // a point's percentages
    int precision;                      // -1: none listed
};

bool HasFlag(const JsonValue& p, const char* flag)
{
    const auto& flags = p["flags"].mArray;
    return std::any_of(flags.begin(), flags.end(), [&](const JsonValue& v) { return v.mString == flag; });
}

TEST_F(KrvhostSpherize, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const Row rows[] = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1},
        {3, 1, "Center", "point", none, none, 50, -1},
        {4, 2, "Width follows Height", "checkbox", none, none, 1, -1},
        {5, 3, "Clip to Sphere", "checkbox", none, none, 0, -1},
        {6, 4, "Height", "slider", {0, 1000}, {0, 100}, 50, 2},
        {7, 5, "Width", "slider", {0, 1000}, {0, 100}, 50, 2},
        {8, 6, "Depth %", "slider", {-100, 100}, {-100, 100}, 0, 1},
        {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, 0, 1},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Spherize", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    const JsonValue& params = doc["result"]["params"];
    ASSERT_EQ(params.mArray.size(), 77u);
    EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Spherize");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        const std::string kind = r.kind;
        if (kind == "point") {
            EXPECT_EQ(p["default_percent"].mArray.at(0).mNumber, r.dephault);
            EXPECT_EQ(p["default_percent"].mArray.at(1).mNumber, r.dephault);
        } else if (kind == "checkbox") {
            EXPECT_EQ(p["default"].mBool, r.dephault != 0);
        } else {
            EXPECT_EQ(p["default"].mNumber, r.dephault);
        }
        if (!r.valid.empty()) {
            EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
            EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        EXPECT_EQ(HasFlag(p, "cannot-vary"), r.index == 2);
        EXPECT_FALSE(HasFlag(p, "supervised"));
    }
    EXPECT_EQ(params.mArray[10]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[10]["kind"].mString, "group start");
    EXPECT_EQ(params.mArray[47]["name"].mString, "PixelChooser");
    std::vector<std::string> shapes;
    for (const JsonValue& p : params.mArray)
        if (p["name"].mString == "Shape")
            for (const JsonValue& item : p["items"].mArray) shapes.push_back(item.mString);
    ASSERT_EQ(shapes.size(), 11u);
    EXPECT_EQ(shapes.back(), "Distance to Effect Center");
}

} // namespace
} // namespace krvhost_test
