// "KRV Grid Wipe" through the built krvhost: the parameters `info` lists row by row against
// the published table, the Final Cut profile's "Tiles" slider, the automatic percentage over
// a shot, and the wipe in the three depths within one 8-bit level of float in alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "TransitionCliRows.h"

namespace krvhost_test {
namespace {

// Each test runs the built krvhost from the fixture's temporary folder and judges what comes back:
// JSON from `info`, or pixels rendered from in.png. The pixel tests reduce renders to whole 8-bit
// levels before comparing, with float as the reference for the integer depths. The fixture's
// mPicture holds the samples that in.png is compared with, four to a pixel, so its size also tells
// whether a render came back complete. No test uses the result of another.
class KrvhostGridWipe : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Grid Wipe";

TEST_F(KrvhostGridWipe, InfoListsTheRowsAsPublished)
{
    // Stands in the cells that do not apply to a row, such as the ranges of a checkbox or popup.
    const std::vector<double> none;
    // The first number of a row is its position in `params`, so gaps in the numbering are
    // deliberate. Position 11, "Percent Done", is checked by hand below, and positions 20 to 24
    // inside the "Drop Shadow" group are not compared. Popup defaults count from 1: {2} for
    // "Transition Type" is "Radial".
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x710038, "Animation", "popup", none, none, {2}, -1, {"Auto", "Pct. Done"}, true},
        {4, 0x7100B0, "Animation Tuning", "group start", none, none, none, -1, {}},
        {5, 0x7100AF, "View Ease Curve", "checkbox", none, none, {0}, -1, {}},
        {6, 0x7100AB, "Hold In", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {7, 0x7100AC, "Hold Out", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {8, 0x7100AD, "Ease In", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {9, 0x7100AE, "Ease Out", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {10, 0x7100B1, "", "group end", none, none, none, -1, {}},
        {12, 0x710001, "Center", "point", none, none, {50, 50}, -1, {}},
        {13, 0x710090, "Rotation", "angle", none, none, {45}, -1, {}},
        {14, 0x710091, "Border", "slider", {30, 200}, {40, 100}, {75}, 1, {}},
        {15, 0x710092, "Tiles", "slider", {0.01, 100}, {1, 20}, {10}, 1, {}},
        {16, 0x710093, "Transition Type", "popup", none, none, {2}, -1, {"Doors", "Radial", "Rectangular"}},
        {17, 0x71003A, "Reverse Transition", "checkbox", none, none, {0}, -1, {}},
        {18, 0x8E00AD, "Drop Shadow On", "checkbox", none, none, {0}, -1, {}, true},
        {19, 0x8E00AE, "Drop Shadow", "group start", none, none, none, -1, {}},
        {25, 0x8E00AF, "", "group end", none, none, none, -1, {}},
        {26, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    const RunResult run = RunKrvhost(mTemp, {"info", kName, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, 294.0);
    const JsonValue& params = doc["result"]["params"];
    // Must stop the test on a mismatch, because the lines below index as far as 33.
    ASSERT_EQ(params.mArray.size(), 57u);
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    EXPECT_EQ(params.mArray[11]["id"].mNumber, double(0x710039));
    EXPECT_EQ(params.mArray[11]["name"].mString, "Percent Done");
    ExpectListedRows(params, rows);
    EXPECT_EQ(params.mArray[27]["name"].mString, "PixelChooser");
    EXPECT_EQ(params.mArray[33]["name"].mString, "Shape");
}

TEST_F(KrvhostGridWipe, EachDepthWipesAlike)
{
    // The first case leaves "Transition Type" at its default, so the three cases together run
    // Radial, Doors and Rectangular, the last of them reversed.
    const std::vector<std::vector<std::string>> settings = {
        {"Animation=Pct. Done", "Percent Done=0.5"},
        {"Animation=Pct. Done", "Percent Done=0.3", "Transition Type=Doors", "Rotation=20"},
        {"Animation=Pct. Done", "Percent Done=0.6", "Transition Type=Rectangular", "Reverse Transition=on"}};
    for (const std::vector<std::string>& s : settings) {
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, kName, mTemp / "in.png", s, depth, {}));
            // The comparisons below index renders by depth, 0 for 8-bit, 1 for 16-bit and 2 for
            // float, so an incomplete render has to end the test here.
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        EXPECT_LE(LargestLevelDifference(renders[0], renders[2]), 1.0);
        EXPECT_LE(LargestLevelDifference(renders[1], renders[2]), 1.0);
        long wiped = 0;
        // Counts the alpha samples, every fourth from index 3, that are below full. More than a
        // twentieth of the pixels must be, otherwise three renders that left the layer untouched
        // would agree and pass.
        for (std::size_t i = 3; i < renders[2].size(); i += 4) wiped += renders[2][i] < 255;
        EXPECT_GT(wiped, long(mPicture.size() / 4 / 20)) << "the wipe takes away part of the layer";
    }
}

// Frame 1 of a shot of 5 is the source; frame 3 agrees with "Pct. Done" at 40 %.
TEST_F(KrvhostGridWipe, AutoFollowsTheShot)
{
    const std::string out = mTemp / "auto.%04d.png";
    const RunResult run = RunKrvhost(mTemp, {"render", kName, mTemp / "in.png", "-o", out, "--shot", "1-5", "--frames", "1-5",
                                             "--set", "Animation=Auto", "--depth", "float", "--out-type", "uint8",
                                             "--strict", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // Brings the stored samples back to whole levels, so 0.2 read from a file becomes 51. A file
    // that cannot be read gives an empty list.
    auto levels = [](const std::string& file) {
        std::vector<long> l;
        for (float v : ReadTestImage(file).mPixels) l.push_back(std::lround(v * 255.0f));
        return l;
    };
    const std::vector<long> first = levels(mTemp / "auto.0001.png");
    // Catches a missing or unreadable first frame before the loop indexes mPicture with the same
    // counter.
    ASSERT_EQ(first.size(), mPicture.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], std::lround(mPicture[i] * 255.0f)) << i;
    // The automatic percentage divides the frames elapsed by the shot's length, not by the steps
    // between its frames: frame 3 is (3 - 1) / 5 = 0.4, where dividing by 4 would give 0.5. Frame
    // 1 gives 0, which is why it has to equal the source exactly.
    const std::vector<long> keyed =
        RenderLevels(mTemp, kName, mTemp / "in.png", {"Animation=Pct. Done", "Percent Done=0.4"}, "float", {});
    EXPECT_LE(LargestLevelDifference(levels(mTemp / "auto.0003.png"), keyed), 1.0);
}

} // namespace
} // namespace krvhost_test
