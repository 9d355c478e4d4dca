// "KRV Ruve Vovudir" and "KRV Rivu Dozid" through the built krvhost: the parameters `info` lists
// row by row against the published tables, and each renders alike in the three depths.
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

// Holds two related effects to their parameter tables and compares their renders across depths.
// The tables share the lists of shapes and anchors, so a change to either list affects both tests.
// The render test runs one loop over cases for both effects: it collects a render per depth,
// compares the integer ones with the float one, and then makes sure the effect altered the input
// at all.
class KrvhostSpotFeatherFrame : public KrvhostDistortFixture {};

const std::vector<double> none;
// The order matters, because a popup's default is a position counted from 1: the first effect's 3
// is "Ellipse" and the second one's 5 is "Rectangle".
const std::vector<std::string> kShapes = {"Triangle", "Quadrilateral", "Ellipse", "Circle", "Rectangle", "Parallelogram"};
const std::vector<std::string> kAnchors = {"Center", "Point1", "Point2", "Point3", "Point4"};

TEST_F(KrvhostSpotFeatherFrame, RuveVovudirInfoListsTheRowsAsPublished)
{
    // The first number of a row is its place in the listing and the second its identifier. The
    // table starts at place 8, and two of the entries before it are checked separately below.
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 0x920027, "Spot Shape", "group start", none, none, none, -1, {}},
        {10, 1, "Preview Mode", "popup", none, none, {1}, -1, {"Off", "View Guide Lines"}},
        {11, 0x920029, "Spot Shape", "popup", none, none, {3}, -1, kShapes, true},
        {12, 2, "Position 1", "point", none, none, {50, 50}, -1, {}},
        {13, 3, "Position 2", "point", none, none, {69, 80}, -1, {}},
        {14, 4, "Position 3", "point", none, none, {88, 50}, -1, {}},
        {15, 5, "Position 4", "point", none, none, {52, 10}, -1, {}},
        {16, 0x92008D, "Offset", "point", none, none, {50, 50}, -1, {}},
        {17, 6, "Border Width", "slider", {0, 1000}, {0, 100}, {50}, 1, {}},
        {18, 7, "Border Position", "popup", none, none, {2}, -1, {"Inside", "Centered", "Outside"}},
        {19, 8, "Spot Angle", "angle", none, none, {0}, -1, {}},
        {20, 9, "Rotate About", "popup", none, none, {1}, -1, kAnchors},
        {21, 10, "Corner Rounding", "slider", {0, 1000}, {0, 100}, {20}, 1, {}},
        {22, 0x920028, "", "group end", none, none, none, -1, {}},
        {23, 11, "Composite Options", "popup", none, none, {1}, -1, {"Matte Spot", "Matte Inverse Spot"}},
        {24, 12, "Add Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {25, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Ruve Vovudir", "KRV Ruve Vovudir", 93, rows, &params);
    // Stops the test on a list of another length, so that the indexing below stays within the
    // array.
    ASSERT_EQ(params.mArray.size(), 93u);
    EXPECT_EQ(params.mArray[2]["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(params.mArray[7]["id"].mNumber, double(0x9B0006));
}

TEST_F(KrvhostSpotFeatherFrame, RivuDozidInfoListsTheRowsAsPublished)
{
    // Identifiers do not follow the listing order here, and they differ from the other effect's
    // for controls of the same name: "Border Width" is 7 here and 6 there. Rows cannot be copied
    // between the two tables without checking them.
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x920027, "Spot Shape", "group start", none, none, none, -1, {}},
        {4, 0x920029, "Spot Shape", "popup", none, none, {5}, -1, kShapes, true},
        {5, 2, "Position 1", "point", none, none, {50, 50}, -1, {}},
        {6, 3, "Position 2", "point", none, none, {69, 80}, -1, {}},
        {7, 4, "Position 3", "point", none, none, {88, 50}, -1, {}},
        {8, 5, "Position 4", "point", none, none, {52, 10}, -1, {}},
        {9, 0x92008D, "Offset", "point", none, none, {50, 50}, -1, {}},
        {10, 7, "Border Width", "slider", {0, 1000}, {0, 100}, {20}, 1, {}},
        {11, 13, "Spot Angle", "angle", none, none, {0}, -1, {}},
        {12, 14, "Rotate About", "popup", none, none, {1}, -1, kAnchors},
        {13, 16, "Corner Rounding", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
        {14, 0x920028, "", "group end", none, none, none, -1, {}},
        {15, 6, "Frame Style", "popup", none, none, {2}, -1, {"Single", "Double"}, true},
        {16, 0x920041, "Bevel Offset", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {17, 8, "Frame Color", "color", none, none, {0, 0, 255, 255}, -1, {}},
        {18, 9, "Frame Opacity", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {19, 10, "Light Angle", "angle", none, none, {-60}, -1, {}},
        {20, 11, "Light Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
        {21, 12, "Light Intensity", "slider", {0, 1}, {0, 1}, {1}, 2, {}},
        {22, 15, "Frame Keying", "popup", none, none, {1}, -1,
         {"None", "Key Frame", "Key Inside", "Key Outside", "Key Outside + Inside"}},
        {23, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    // "Preview Mode" is dropped where the host has composition-window controls.
    ExpectInfoRows(mTemp, "KRV Rivu Dozid", "KRV Rivu Dozid", 91, rows);
}

TEST_F(KrvhostSpotFeatherFrame, EachDepthRendersAlike)
{
    struct Case {
        const char* name;
        std::vector<std::string> settings;
    };
    // An empty settings list renders the defaults. "Spot Shape" names both a group and a popup, so
    // the popup is addressed by its place in the listing instead: #11 in the first effect and #4
    // in the second, matching the tables above.
    const Case cases[] = {
        {"KRV Ruve Vovudir", {}},
        {"KRV Ruve Vovudir", {"#11=Rectangle", "Composite Options=Matte Inverse Spot", "Add Original=50"}},
        // A frame lit below full scale: above it the float build keeps the lit colour, which the
        // integer builds clamp.
        {"KRV Rivu Dozid", {"Frame Color=0,0,128", "Light Intensity=0.5"}},
        {"KRV Rivu Dozid",
         {"#4=Triangle", "Frame Style=Single", "Frame Keying=Key Outside", "Frame Opacity=50", "Frame Color=0,0,128",
          "Light Intensity=0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gathered in the order 8, 16, float, so index 2 below is the float render that both
        // integer renders are measured against.
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, c.name, mTemp / "in.png", c.settings, depth, {}));
            // Ends the test on a failed or short render, before the renders are compared sample by
            // sample.
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
        EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 2.0);
        // Counts the samples of the float render that differ from the input once the input is
        // rounded to 8-bit levels. Each comparison adds 0 or 1.
        long changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        // An effect that passed its input through would agree perfectly in every depth, so more
        // than one percent of the samples must have changed. With 9600 samples, for example, 96
        // changed ones fail and 97 pass.
        EXPECT_GT(changed, long(mPicture.size() / 100));
    }
}

} // namespace
} // namespace krvhost_test
