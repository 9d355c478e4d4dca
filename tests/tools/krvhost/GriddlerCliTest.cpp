// "KRV Griddler" through the built krvhost: the parameters `info` lists row by row, and cut
// tiles rendered in the three depths, the integer depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostGriddler : public KrvhostDistortFixture {};

TEST_F(KrvhostGriddler, CutTilesRenderAlikeInEachDepth)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Horizontal Scale=150", "Vertical Scale=150", "Rotation=30"},
        {"Horizontal Scale=60", "Vertical Scale=80", "Tile Size=25", "Composite Over Source=on"},
        {"Horizontal Scale=-130", "Lock Scale=on", "Rotation=-45", "Undistort=30"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front());
        ExpectDepthsAgree("KRV Griddler", settings);
    }
}

struct Row {
    int index;
    double id;
    const char* name;
    const char* kind;
    std::vector<double> valid, slider;  // empty: none listed
    double dephault;
    int precision;
    bool cannotVary, supervised;
};

TEST_F(KrvhostGriddler, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const Row rows[] = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1, true, false},
        {3, 1, "Horizontal Scale", "slider", {-2000, 2000}, {-100, 100}, 100, 1, false, false},
        {4, 2, "Vertical Scale", "slider", {-2000, 2000}, {-100, 100}, 100, 1, false, false},
        {5, 0x8E000B, "Lock Scale", "checkbox", none, none, 0, -1, false, true},
        {6, 3, "Tile Size", "slider", {1, 200}, {4, 50}, 10, 1, false, false},
        {7, 4, "Rotation", "angle", none, none, 0, -1, false, false},
        {8, 5, "Cut Tiles", "checkbox", none, none, 1, -1, false, false},
        {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, 0, 1, false, false},
        {10, 0x8E0068, "Composite Over Source", "checkbox", none, none, 0, -1, false, false},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Griddler", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    const JsonValue& params = doc["result"]["params"];
    ASSERT_EQ(params.mArray.size(), 78u);
    EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Griddler");
    auto hasFlag = [](const JsonValue& p, const char* flag) {
        const auto& flags = p["flags"].mArray;
        return std::any_of(flags.begin(), flags.end(), [&](const JsonValue& v) { return v.mString == flag; });
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        if (std::string(r.kind) == "checkbox") {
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
        EXPECT_EQ(hasFlag(p, "cannot-vary"), r.cannotVary);
        EXPECT_EQ(hasFlag(p, "supervised"), r.supervised);
    }
    EXPECT_EQ(params.mArray[11]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[11]["kind"].mString, "group start");
    EXPECT_EQ(params.mArray[48]["name"].mString, "PixelChooser");
    EXPECT_EQ(params.mArray[77]["id"].mNumber, double(0x61001C));
}

} // namespace
} // namespace krvhost_test
