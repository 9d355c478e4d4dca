// "KRV Vavi Dededidezo" through the built krvhost: the parameters `info` lists row by row,
// "Complexity" refusing key frames, and the vortices in the three depths within two 8-bit
// levels of float.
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

// Checks the vortices' renders, the parameter list and the refusal of a key frame. The render test
// collects one set of levels per depth and compares the integer ones with float, then makes sure
// the picture was changed at all. The listing test parses the JSON from krvhost and walks a table
// of rows over it, with its own comparisons in place of a shared helper. It ends with a render
// that must fail, so that the listed flag and the command line are held to the same rule.
class KrvhostVaviDededidezo : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Vavi Dededidezo";

TEST_F(KrvhostVaviDededidezo, EachDepthSwirlsAlike)
{
    // "#16" picks the popup by its row because rows 16 and 17 are both named "Spot Shape". The
    // first set leaves that popup at its default, 7, which is "None".
    const std::vector<std::vector<std::string>> settings = {
        {"Distortion Amplitude=150", "Vortex Size=120"},
        {"#16=Ellipse", "Distortion Amplitude=150", "Vortex Size=120", "Invert Spot=on"}};
    for (const std::vector<std::string>& s : settings) {
        // The order of the depths fixes the indexes used below: 0 is 8-bit, 1 is 16-bit and 2 is
        // float.
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, kName, mTemp / "in.png", s, depth, {"--time", "1s"}));
            // The loop below indexes the float render by the picture's size, so a render of
            // another size has to end the test here.
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
        EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 2.0);
        // A filter that passed its input through would satisfy both comparisons above. The source
        // is brought to 8-bit levels first, 0.5 becoming 128, and more than a twentieth of all
        // levels must differ from it.
        long changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        EXPECT_GT(changed, long(mPicture.size() / 20)) << "the vortices move the picture";
    }
}

TEST_F(KrvhostVaviDededidezo, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> shapes = {"Triangle", "Quadrilateral", "Ellipse", "Circle",
                                             "Rectangle", "Parallelogram", "None"};
    // Columns are row, identifier, name, kind, valid range, slider range, default, precision,
    // items and supervision. "Complexity" accepts 0 to 1000, shows 1 to 300 on its slider and
    // starts at 60. Identifiers do not follow the row order: "Random Seed" is 14 in row 15, "Spot
    // Shape" is 7 in row 16.
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 1, "Complexity", "slider", {0, 1000}, {1, 300}, {60}, 0, {}},
        {10, 2, "Distortion Amplitude", "slider", {0, 2000}, {0, 200}, {60}, 1, {}},
        {11, 3, "Vortex Size", "slider", {0, 2000}, {0, 200}, {50}, 1, {}},
        {12, 4, "Direction", "angle", none, none, {0}, -1, {}},
        {13, 5, "Direction Spread", "slider", {0, 360}, {0, 360}, {45}, 1, {}},
        {14, 6, "Speed", "slider", {0, 2000}, {0, 200}, {50}, 1, {}},
        {15, 14, "Random Seed", "slider", {0, 32000}, {1, 32000}, {1}, 0, {}},
        {16, 7, "Spot Shape", "popup", none, none, {7}, -1, shapes, true},
        {17, 0x920027, "Spot Shape", "group start", none, none, none, -1, {}},
        {18, 0x92008C, "Preview Mode", "popup", none, none, {1}, -1, {"Off", "View Gradient", "Mask Gradient"}, true},
        {19, 8, "Position 1", "point", none, none, {50, 50}, -1, {}},
        {20, 9, "Position 2", "point", none, none, {69, 80}, -1, {}},
        {21, 10, "Position 3", "point", none, none, {88, 50}, -1, {}},
        {22, 11, "Position 4", "point", none, none, {52, 10}, -1, {}},
        {23, 0x92008D, "Offset", "point", none, none, {50, 50}, -1, {}},
        {24, 12, "Border Width", "slider", {0, 1000}, {0, 100}, {50}, 1, {}},
        {25, 0x920034, "Spot Angle", "angle", none, none, {0}, -1, {}},
        {26, 0x920035, "Rotate About", "popup", none, none, {1}, -1, {"Center", "Point1", "Point2", "Point3", "Point4"}},
        {27, 0x920036, "Corner Rounding", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
        {28, 13, "Invert Spot", "checkbox", none, none, {0}, -1, {}},
        {29, 0x920028, "", "group end", none, none, none, -1, {}},
        {30, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", kName, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    const JsonValue& params = doc["result"]["params"];
    // The rows below are reached by plain indexing, up to 68, so the count must be right before
    // any of them is read.
    ASSERT_EQ(params.mArray.size(), 98u);
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[2]["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(params.mArray[7]["id"].mNumber, double(0x9B0006));
    for (const InfoRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + " " + r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        const std::string kind = r.kind;
        // Points are listed as percentages, one per axis, and get a small tolerance; the other
        // numbers are compared exactly, which works because the table holds whole numbers only.
        if (kind == "point") {
            ASSERT_EQ(p["default_percent"].mArray.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(p["default_percent"].mArray[i].mNumber, r.dephault[i], 1e-3);
        } else if (kind == "checkbox") {
            // The JSON gives a checkbox's default as a boolean while the table stores 0 or 1.
            EXPECT_EQ(p["default"].mBool, r.dephault.at(0) != 0);
        } else if (!r.dephault.empty()) {
            EXPECT_EQ(p["default"].mNumber, r.dephault[0]);
        }
        // A row with a valid range must also fill in its slider range and precision, as all three
        // are read together.
        if (!r.valid.empty()) {
            EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
            EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        std::vector<std::string> items;
        for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
        // This runs for rows without items too, so a slider or checkbox that listed some would
        // fail.
        EXPECT_EQ(items, r.items);
        // Among the table's rows, 8 and 9 alone must carry this flag; the others must be listed
        // without it.
        EXPECT_EQ(HasInfoFlag(p, "cannot-vary"), r.index == 8 || r.index == 9);
        EXPECT_EQ(HasInfoFlag(p, "supervised"), r.supervised);
    }
    EXPECT_EQ(params.mArray[31]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[68]["name"].mString, "PixelChooser");

    // "Complexity" cannot be animated: a key frame of it is a usage error.
    const RunResult keyed = RunKrvhost(mTemp, {"render", kName, "-o", mTemp / "keyed.png", "--key",
                                               "Complexity@1s=50", "--modules", KRVHOST_BUILT_MODULES});
    // The key's value, 50, lies within the valid range of 0 to 1000, so the range gives no cause
    // to refuse it.
    EXPECT_EQ(keyed.mExit, 2) << keyed.mErr;
}

} // namespace
} // namespace krvhost_test
