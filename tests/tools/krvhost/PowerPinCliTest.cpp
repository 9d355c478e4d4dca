// "KRV Power Pin" through the built krvhost: the parameters `info` lists row by row, and
// renders with the pins moved, "Resize Output" on and off and "Unstretch", in the three
// depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostPowerPin : public KrvhostDistortFixture {};

TEST_F(KrvhostPowerPin, EachDepthPinsAlike)
{
    const std::vector<std::string> pins = {"Top Left=10,4", "Top Right=50,-6", "Bottom Left=-8,40",
                                           "Bottom Right=45,36"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), pins.begin(), pins.end());
        return more;
    };
    const std::vector<std::vector<std::string>> cases = {
        with({}),
        with({"Resize Output=off"}),
        with({"Resize Output=off", "Perspective=0", "Undistort=30"}),
        with({"Unstretch=on"}),
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.back());
        ExpectDepthsAgree("KRV Power Pin", settings);
    }
}

struct Row {
    int index;
    double id;
    const char* name;
    const char* kind;
    std::vector<double> valid, slider, dephault;  // a point's default in percent
    int precision;
};

TEST_F(KrvhostPowerPin, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const Row rows[] = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1},
        {3, 2, "Top Left", "point", none, none, {0, 0}, -1},
        {4, 3, "Top Right", "point", none, none, {100, 0}, -1},
        {5, 4, "Bottom Left", "point", none, none, {0, 100}, -1},
        {6, 5, "Bottom Right", "point", none, none, {100, 100}, -1},
        {7, 6, "Perspective", "slider", {0, 1}, {0, 1}, {1}, 2},
        {8, 7, "Unstretch", "checkbox", none, none, {0}, -1},
        {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1},
        {10, 0x8E0057, "Resize Output", "checkbox", none, none, {1}, -1},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Power Pin", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    const JsonValue& params = doc["result"]["params"];
    ASSERT_EQ(params.mArray.size(), 78u);
    EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Power Pin");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        const std::string kind = r.kind;
        if (kind == "point") {
            EXPECT_EQ(p["default_percent"].mArray.at(0).mNumber, r.dephault[0]);
            EXPECT_EQ(p["default_percent"].mArray.at(1).mNumber, r.dephault[1]);
        } else if (kind == "checkbox") {
            EXPECT_EQ(p["default"].mBool, r.dephault[0] != 0);
        } else {
            EXPECT_EQ(p["default"].mNumber, r.dephault[0]);
            EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
            EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        const auto& flags = p["flags"].mArray;
        auto has = [&](const char* flag) {
            for (const JsonValue& v : flags)
                if (v.mString == flag) return true;
            return false;
        };
        EXPECT_EQ(has("cannot-vary"), r.index == 2);
        EXPECT_EQ(has("supervised"), r.index == 8 || r.index == 10);
    }
    EXPECT_EQ(params.mArray[11]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[11]["kind"].mString, "group start");
    EXPECT_EQ(params.mArray[48]["name"].mString, "PixelChooser");
}

} // namespace
} // namespace krvhost_test
