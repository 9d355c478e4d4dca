// "KRV Slant" and "KRV Slant Matte" through the built krvhost: the parameters `info` lists row
// by row, and renders in the three depths, the integer depths within two 8-bit levels of the
// float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostSlantFilters : public KrvhostDistortFixture {};

TEST_F(KrvhostSlantFilters, EachDepthSlantsAlike)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
    };
    const Case cases[] = {
        {"KRV Slant", {"Slant=0.5"}},
        {"KRV Slant", {"Slant=-1", "Height=0.6"}},
        {"KRV Slant", {"Height=-0.5", "Floor=28,21"}},
        {"KRV Slant", {"Slant=0.3", "Height=0.8", "Undistort=40"}},
        {"KRV Slant Matte", {}},
        {"KRV Slant Matte", {"Slant=1"}},
        {"KRV Slant Matte", {"Height=0.5", "Matte Color=200,40,40"}},
        {"KRV Slant Matte", {"Slant=-0.4", "Height=-1", "Floor=28,21", "Undistort=30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + (c.settings.empty() ? "defaults" : c.settings.front()));
        ExpectDepthsAgree(c.filter, c.settings);
    }
}

struct Row {
    int index;
    double id;  // as stored
    const char* name;
    const char* kind;
    std::vector<double> valid, slider;  // empty: none listed
    std::vector<double> dephault;       // a colour's red, green, blue, alpha; a point's percentages
    int precision;                      // -1: none listed
};

std::vector<Row> SlantRows(bool matte)
{
    const std::vector<double> none;
    std::vector<Row> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1},
        {3, 1, "Slant", "slider", {-100, 100}, {-1, 1}, {0}, 3},
        {4, 2, "Floor", "point", none, none, {50, 100}, -1},
        {5, 3, "Height", "slider", {-10, 10}, {0, 1}, {1}, 3},
        {6, 0x7A0008, "Undistort", "slider", {-10000, 10000}, {0, 100}, {0}, 1},
    };
    if (matte) {
        rows.back() = {7, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1};
        rows.insert(rows.end() - 1, {6, 4, "Matte Color", "color", none, none, {64, 64, 64, 255}, -1});
    }
    return rows;
}

TEST_F(KrvhostSlantFilters, InfoListsTheRowsAsPublished)
{
    const struct {
        const char* filter;
        const char* header;
        std::size_t rows;
        std::vector<Row> own;
    } filters[] = {
        {"KRV Slant", "KRV Slant", 74, SlantRows(false)},
        {"KRV Slant Matte", "KRV SlantMatte", 75, SlantRows(true)},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        const RunResult run = RunKrvhost(mTemp, {"info", f.filter, "--json", "--modules", KRVHOST_BUILT_MODULES});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const JsonValue doc = Document(run);
        const JsonValue& params = doc["result"]["params"];
        ASSERT_EQ(params.mArray.size(), f.rows);
        EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
        EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
        EXPECT_EQ(params.mArray[1]["name"].mString, f.header);
        for (const Row& r : f.own) {
            SCOPED_TRACE(r.name);
            const JsonValue& p = params.mArray[std::size_t(r.index)];
            EXPECT_EQ(p["id"].mNumber, r.id);
            EXPECT_EQ(p["name"].mString, r.name);
            EXPECT_EQ(p["kind"].mString, r.kind);
            const std::string kind = r.kind;
            if (kind == "point" || kind == "color") {
                const JsonValue& values = p[kind == "point" ? "default_percent" : "default"];
                ASSERT_EQ(values.mArray.size(), r.dephault.size());
                for (std::size_t i = 0; i < r.dephault.size(); ++i)
                    EXPECT_NEAR(values.mArray[i].mNumber, r.dephault[i], 1e-3) << i;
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
            EXPECT_TRUE(p["items"].mArray.empty());
            // Nothing of the two is supervised; only the checkbox cannot vary in time.
            std::vector<std::string> flags;
            for (const JsonValue& flag : p["flags"].mArray) flags.push_back(flag.mString);
            EXPECT_EQ(flags, r.index == 2 ? std::vector<std::string>{"cannot-vary"} : std::vector<std::string>{});
        }
        const std::size_t tracker = std::size_t(f.own.back().index + 1);
        EXPECT_EQ(params.mArray[tracker]["name"].mString, "Motion Tracker");
        EXPECT_EQ(params.mArray[tracker]["kind"].mString, "group start");
        EXPECT_EQ(params.mArray[tracker + 37]["name"].mString, "PixelChooser");
        EXPECT_EQ(tracker + 37 + 30, f.rows) << "no Beat Reactor";
    }
}

} // namespace
} // namespace krvhost_test
