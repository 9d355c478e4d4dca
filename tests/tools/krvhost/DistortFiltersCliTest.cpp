// "KRV Twirl", "KRV Lens" and "KRV Bulge" through the built krvhost: the parameters `info`
// lists row by row, and renders at two settings each in the three depths, the integer depths
// within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostDistortFilters : public KrvhostDistortFixture {};

TEST_F(KrvhostDistortFilters, EachDepthDistortsAlike)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
    };
    const Case cases[] = {
        {"KRV Twirl", {"Angle=90"}},
        {"KRV Twirl", {"Angle=-300", "Twirl Radius=60", "Twirl Center=20,15"}},
        {"KRV Lens", {"Convergence=100"}},
        {"KRV Lens", {"Convergence=-80", "Size=80", "Undistort=30"}},
        {"KRV Bulge", {"Depth=60"}},
        {"KRV Bulge", {"Depth=-90", "Width Follows Height=off", "Width=70", "Height=35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.settings.front());
        ExpectDepthsAgree(c.filter, c.settings);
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
};

TEST_F(KrvhostDistortFilters, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const struct {
        const char* filter;
        std::size_t rows;  // the table's; After Effects is not given three of the reactor's 68
        int tracker;  // first row of the tracker's group; the chooser's follow its 37 rows
        std::vector<Row> own;
    } filters[] = {
        {"KRV Twirl", 74, 7,
         {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1},
          {3, 1, "Angle", "angle", none, none, 0, -1},
          {4, 2, "Twirl Radius", "slider", {0, 1000}, {0, 100}, 30, 1},
          {5, 3, "Twirl Center", "point", none, none, 50, -1},
          {6, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, 0, 1}}},
        {"KRV Lens", 142, 7,
         {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1},
          {3, 1, "Center", "point", none, none, 50, -1},
          {4, 2, "Size", "slider", {0, 500}, {0, 100}, 50, 1},
          {5, 3, "Convergence", "slider", {-2000, 1000}, {-100, 100}, 100, 1},
          {6, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, 0, 1}}},
        {"KRV Bulge", 143, 8,
         {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1},
          {3, 1, "Center", "point", none, none, 50, -1},
          {4, 2, "Width Follows Height", "checkbox", none, none, 1, -1},
          {5, 3, "Height", "slider", {0, 10000}, {0, 100}, 50, 2},
          {6, 4, "Width", "slider", {0, 10000}, {0, 100}, 50, 2},
          {7, 5, "Depth", "slider", {-100, 100}, {-100, 100}, 0, 2}}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        const RunResult run = RunKrvhost(mTemp, {"info", f.filter, "--json", "--modules", KRVHOST_BUILT_MODULES});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const JsonValue doc = Document(run);
        const JsonValue& params = doc["result"]["params"];
        const bool reactor = f.rows > std::size_t(f.tracker + 67);
        ASSERT_EQ(params.mArray.size(), f.rows - (reactor ? 3 : 0));
        EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
        EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
        EXPECT_EQ(params.mArray[1]["name"].mString, f.filter);
        for (const Row& r : f.own) {
            SCOPED_TRACE(r.name);
            const JsonValue& p = params.mArray[std::size_t(r.index)];
            EXPECT_EQ(p["id"].mNumber, r.id);
            EXPECT_EQ(p["name"].mString, r.name);
            EXPECT_EQ(p["kind"].mString, r.kind);
            if (std::string(r.kind) == "point") {
                EXPECT_EQ(p["default_percent"].mArray.at(0).mNumber, r.dephault);
                EXPECT_EQ(p["default_percent"].mArray.at(1).mNumber, r.dephault);
            } else if (std::string(r.kind) == "checkbox") {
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
            const bool cannotVary = r.index == 2;
            const auto& flags = p["flags"].mArray;
            EXPECT_EQ(std::any_of(flags.begin(), flags.end(), [](const JsonValue& v) { return v.mString == "cannot-vary"; }),
                      cannotVary);
        }
        EXPECT_EQ(params.mArray[std::size_t(f.tracker)]["name"].mString, "Motion Tracker");
        EXPECT_EQ(params.mArray[std::size_t(f.tracker)]["kind"].mString, "group start");
        EXPECT_EQ(params.mArray[std::size_t(f.tracker + 37)]["name"].mString, "PixelChooser");
        if (reactor) {
            EXPECT_EQ(params.mArray[std::size_t(f.tracker + 67)]["name"].mString, "Enable Beat Reactor");
        }
    }
}

} // namespace
} // namespace krvhost_test
