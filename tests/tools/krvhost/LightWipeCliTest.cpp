// "KRV Light Wipe" through the built krvhost: the 28 rows `info` lists against the published
// table with the host storage identifiers, the wipe in the three depths, and the automatic
// mode over a shot with and without the ease-curve preview.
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

class KrvhostLightWipe : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Light Wipe";

TEST_F(KrvhostLightWipe, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // The tuning group's sliders cannot vary: they are checked apart below.
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x710038, "Animation", "popup", none, none, {3}, -1, {"Manual", "Auto", "Pct. Done"}, true},
        {4, 0x7100B0, "Animation Tuning", "group start", none, none, none, -1, {}},
        {5, 0x7100AF, "View Ease Curve", "checkbox", none, none, {0}, -1, {}},
        {10, 0x7100B1, "", "group end", none, none, none, -1, {}},
        {11, 1, "Percent Done", "slider", {0, 1}, {0, 1}, {0}, 2, {}},
        {12, 2, "Center", "point", none, none, {50, 50}, -1, {}},
        {13, 0x710003, "Size", "slider", {0, 10000}, {0, 300}, {35}, 1, {}},
        {14, 7, "Shape", "popup", none, none, {2}, -1, {"Doors", "Radial", "Rectangular"}, true},
        {15, 3, "Orientation", "angle", none, none, {0}, -1, {}},
        {16, 4, "Intensity", "slider", {0, 4}, {0, 2}, {1}, 3, {}},
        {17, 6, "Color from Source", "checkbox", none, none, {0}, -1, {}, true},
        {18, 5, "Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
        {19, 8, "Reverse Transition", "checkbox", none, none, {0}, -1, {}, true},
        {20, 0x8E00AD, "Drop Shadow On", "checkbox", none, none, {0}, -1, {}, true},
        {21, 0x8E00AE, "Drop Shadow", "group start", none, none, none, -1, {}},
        {22, 0x8E008F, "Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
        {23, 0x8E0090, "Strength", "slider", {0, 100}, {0, 100}, {60}, 1, {}},
        {24, 0x8E0091, "Direction", "angle", none, none, {135}, -1, {}},
        {25, 0x8E0092, "Distance", "slider", {0, 4000}, {0, 300}, {20}, 1, {}},
        {26, 0x8E0093, "Softness", "slider", {0, 1000}, {0, 50}, {5}, 1, {}},
        {27, 0x8E00AF, "", "group end", none, none, none, -1, {}},
    };
    JsonValue params;
    // The total of 28 covers indices 0 to 27, so the list ends with the group end of Drop Shadow.
    ExpectInfoRows(mTemp, kName, kName, 28, rows, &params, false);
    const char* tuning[] = {"Hold In", "Hold Out", "Ease In", "Ease Out"};
    // Names, indices and identifiers of the four sliders run in step: i = 2 is row 8, identifier
    // 0x7100AD, "Ease In". The identifiers stop at 0x7100AE, just below that of View Ease Curve,
    // although that row comes first in the list.
    for (int i = 0; i < 4; ++i) {
        const JsonValue& p = params.mArray.at(std::size_t(6 + i));
        EXPECT_EQ(p["id"].mNumber, double(0x7100AB + i));
        EXPECT_EQ(p["name"].mString, tuning[i]);
        EXPECT_EQ(p["kind"].mString, "slider");
        EXPECT_EQ(p["precision"].mNumber, 1);
        EXPECT_TRUE(HasInfoFlag(p, "cannot-vary")) << tuning[i];
    }
}

TEST_F(KrvhostLightWipe, EachDepthWipesAlike)
{
    // Three cases fix the progress through Percent Done, whose range is 0 to 1, and go through the
    // three shapes, with Radial as the default in the first. The last case uses Manual, where size
    // and intensity are given directly.
    const std::vector<std::vector<std::string>> settings = {
        {"Animation=Pct. Done", "Percent Done=0.5"},
        {"Animation=Pct. Done", "Percent Done=0.3", "Shape=Doors", "Orientation=20", "Color from Source=on"},
        {"Animation=Pct. Done", "Percent Done=0.6", "Shape=Rectangular", "Reverse Transition=on"},
        {"Animation=Manual", "Size=40", "Intensity=0.3"}};
    for (const std::vector<std::string>& s : settings) ExpectDepthsAgree(kName, s);
}

// Frame 1 of a shot of 5 is the source; with "View Ease Curve" every frame shows the curve.
TEST_F(KrvhostLightWipe, AutoFollowsTheShot)
{
    // Renders the five frames of the shot in Auto mode into numbered files that start with stem.
    // The work is done in float but written as uint8, so levels can read whole 8-bit steps. A
    // failed run is recorded here, and the reads that follow still take place.
    auto shot = [&](const std::string& stem, bool view) {
        std::vector<std::string> args = {"render", kName, mTemp / "in.png", "-o", mTemp / (stem + ".%04d.png"),
                                         "--shot", "1-5", "--frames", "1-5", "--set", "Animation=Auto",
                                         "--depth", "float", "--out-type", "uint8", "--strict", "--modules",
                                         KRVHOST_BUILT_MODULES};
        // Adds a second --set beside the one for Animation, so both settings apply.
        if (view) args.insert(args.end(), {"--set", "View Ease Curve=on"});
        const RunResult run = RunKrvhost(mTemp, args);
        EXPECT_EQ(run.mExit, 0) << run.mErr;
    };
    // Rounds instead of truncating, since a level divided by 255 and multiplied again in float can
    // land just below the whole number.
    auto levels = [](const std::string& file) {
        std::vector<long> l;
        for (float v : ReadTestImage(file).mPixels) l.push_back(std::lround(v * 255.0f));
        return l;
    };
    shot("auto", false);
    const std::vector<long> first = levels(mTemp / "auto.0001.png");
    ASSERT_EQ(first.size(), mPicture.size());
    // Exact equality with no tolerance: at the first frame the transition has not begun. ASSERT
    // stops at the first differing value, where EXPECT could report thousands.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], std::lround(mPicture[i] * 255.0f)) << i;
    shot("view", true);
    for (int frame = 1; frame <= 5; ++frame) {
        // The fixed "view.000" matches the four-digit pattern only for frames below 10; a longer
        // shot would need real padding.
        const std::vector<long> l = levels(mTemp / ("view.000" + std::to_string(frame) + ".png"));
        long green = 0;
        // Counts opaque pure green pixels, stepping by four so that i is at a red value.
        for (std::size_t i = 0; i + 3 < l.size(); i += 4) green += l[i] == 0 && l[i + 1] == 255 && l[i + 2] == 0 && l[i + 3] == 255;
        // A line one pixel thick across a picture kWidth wide needs at least that many pixels, so
        // a few stray green ones do not pass for the curve.
        EXPECT_GE(green, kWidth) << frame;
    }
}

} // namespace
} // namespace krvhost_test
