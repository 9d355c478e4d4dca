// "KRV Rode Zadodo" through the built krvhost: the parameters `info` lists row by row against the
// published table, and the tatter in the three depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks one filter through the command-line host in two ways. The render test takes each group of
// settings through depths 8, 16 and float, holds both integer renders to the float one and then
// makes sure the filter changed the picture at all. The table test runs info once, parses its JSON
// and walks an expected table, looking up each row by its index and comparing the default in the
// form that the row's kind uses. A few rows outside the table are spot-checked to show that the
// table sits at the right place in the full list.
class KrvhostRodeZadodo : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Rode Zadodo";

TEST_F(KrvhostRodeZadodo, EachDepthTattersAlike)
{
    // The empty list renders at the defaults. "#10" gives the popup by its index, because the
    // group start at index 9 carries the same name, "Spot Shape".
    const std::vector<std::vector<std::string>> settings = {
        {},
        {"#10=Circle", "Tatter Style=Brick", "Tatter Amplitude=150", "Snap to Cycle=on", "Add Original=50"},
        {"#10=Rectangle", "Composite Options=Matte Inverse Spot", "Tatter Skew=30", "Edge Color Amp=0"}};
    for (const std::vector<std::string>& s : settings) {
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            // Renders are pushed in the order 8, 16, float, so index 2 is the reference below.
            // Each size is checked here because the later loop indexes renders and picture
            // together.
            renders.push_back(RenderLevels(mTemp, kName, mTemp / "in.png", s, depth, {}));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
        EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 2.0);
        long changed = 0;
        // This counts samples, not pixels: a pixel whose red and green both change adds two. The
        // picture is rounded to 8-bit levels first, to match the integers that RenderLevels
        // returns.
        for (std::size_t i = 0; i < mPicture.size(); ++i) changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        // A filter that returned its input untouched would pass both depth checks, so more than
        // one sample in a hundred has to differ from the source.
        EXPECT_GT(changed, long(mPicture.size() / 100)) << "the cut changes the picture";
    }
}

TEST_F(KrvhostRodeZadodo, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // The columns are index, identifier, name, kind, valid range, slider range, default,
    // precision, popup items and, where given, the supervised flag. Popup defaults count from 1:
    // 13 for "Tatter Style" is "Rugged".
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 0x920027, "Spot Shape", "group start", none, none, none, -1, {}},
        {10, 0x920029, "Spot Shape", "popup", none, none, {3}, -1,
         {"Triangle", "Quadrilateral", "Ellipse", "Circle", "Rectangle", "Parallelogram"}, true},
        {11, 2, "Position 1", "point", none, none, {50, 50}, -1, {}},
        {12, 3, "Position 2", "point", none, none, {69, 80}, -1, {}},
        {13, 4, "Position 3", "point", none, none, {88, 50}, -1, {}},
        {14, 5, "Position 4", "point", none, none, {52, 10}, -1, {}},
        {15, 0x92008D, "Offset", "point", none, none, {50, 50}, -1, {}},
        {16, 6, "Border Width", "slider", {0, 1000}, {0, 100}, {25}, 1, {}},
        {17, 7, "Border Position", "popup", none, none, {2}, -1, {"Inside", "Centered", "Outside"}},
        {18, 8, "Spot Angle", "angle", none, none, {0}, -1, {}},
        {19, 9, "Rotate About", "popup", none, none, {1}, -1, {"Center", "Point1", "Point2", "Point3", "Point4"}},
        {20, 0x920028, "", "group end", none, none, none, -1, {}},
        {21, 10, "Composite Options", "popup", none, none, {1}, -1, {"Matte Spot", "Matte Inverse Spot"}},
        {22, 11, "Edge Color", "color", none, none, {125, 90, 75, 255}, -1, {}},
        {23, 12, "Edge Color Amp", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
        {24, 13, "Tatter Style", "popup", none, none, {13}, -1,
         {"Frame", "Sawtooth", "Scallop", "InvScallop", "Sinusoid", "Brick", "Frieze", "JaggedEdge", "Rip", "Tear",
          "Shred", "Perforate", "Rugged", "Curvy", "Brushstroke", "Noisy1", "Noisy2"}},
        {25, 14, "Tatter Amplitude", "slider", {0, 1000}, {0, 100}, {50}, 1, {}},
        {26, 15, "Tatter Stretch", "slider", {1, 1000}, {1, 200}, {100}, 1, {}},
        {27, 16, "Snap to Cycle", "checkbox", none, none, {0}, -1, {}},
        {28, 17, "Tatter Skew", "angle", none, none, {0}, -1, {}},
        {29, 18, "Tatter Phase", "angle", none, none, {0}, -1, {}},
        {30, 19, "Add Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {31, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", kName, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, 263.0);
    const JsonValue& params = doc["result"]["params"];
    // "Preview Mode" is dropped where the host has composition-window controls.
    ASSERT_EQ(params.mArray.size(), 99u);
    // The size assertion above has to come first, since these lookups and the loop index the array
    // unchecked. Rows 1, 2 and 7 lie before the table, which starts at 8.
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[2]["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(params.mArray[7]["id"].mNumber, double(0x9B0006));
    for (const InfoRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + " " + r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        // The JSON form of a default depends on the kind: two percentages for a point, four
        // numbers for a color, a boolean for a checkbox and one number otherwise. Group rows have
        // an empty default and skip the comparison.
        const std::string kind = r.kind;
        if (kind == "point") {
            ASSERT_EQ(p["default_percent"].mArray.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(p["default_percent"].mArray[i].mNumber, r.dephault[i], 1e-3);
        } else if (kind == "color") {
            ASSERT_EQ(p["default"].mArray.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p["default"].mArray[i].mNumber, r.dephault[i]);
        } else if (kind == "checkbox") {
            EXPECT_EQ(p["default"].mBool, r.dephault.at(0) != 0);
        } else if (!r.dephault.empty()) {
            EXPECT_EQ(p["default"].mNumber, r.dephault[0]);
        }
        // Rows without a range stop here, so the -1 in their precision column is a filler that is
        // not compared.
        if (!r.valid.empty()) {
            EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
            EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        std::vector<std::string> items;
        // Compared for every kind, so a row that is no popup must come back with no items.
        for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
        EXPECT_EQ(items, r.items);
        // Equality with a condition checks both directions: row 8 must carry the flag and the
        // other rows of the table must not.
        EXPECT_EQ(HasInfoFlag(p, "cannot-vary"), r.index == 8);
        EXPECT_EQ(HasInfoFlag(p, "supervised"), r.supervised);
    }
    // The table ends at 31, so this is the row right after it. A parameter added or dropped in
    // between would shift both names.
    EXPECT_EQ(params.mArray[32]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[69]["name"].mString, "PixelChooser");
}

} // namespace
} // namespace krvhost_test
