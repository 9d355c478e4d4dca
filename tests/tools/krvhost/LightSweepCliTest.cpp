// "KRV Light Sweep" through the built krvhost: the parameters `info` lists row by row, the
// host's output flags, and the band in each reception in the three depths within two 8-bit
// levels of float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Names the suite and takes mTemp, mPicture and the source image from the shared fixture.
class KrvhostLightSweep : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Light Sweep";

TEST_F(KrvhostLightSweep, EachDepthLightsAlike)
{
    // Each reception mode is rendered apart, with intensity and cone width moved from their
    // defaults of 25 and 50.
    for (const char* reception : {"Add", "Composite", "Cutout"}) {
        SCOPED_TRACE(reception);
        // The std::string is needed because two character pointers cannot be joined with +.
        const std::vector<std::string> settings = {std::string("Light Reception=") + reception,
                                                   "Sweep Intensity=80", "Cone Width=30"};
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, kName, mTemp / "in.png", settings, depth));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        // Both integer depths are measured against float, not against each other, so they may lie
        // up to 4 levels apart.
        EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
        EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 2.0);
        // Guards against a filter that returns its source, which would agree at all three depths.
        // Channel values are counted, and more than one in twenty must change.
        long changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        EXPECT_GT(changed, long(mPicture.size() / 20)) << "the band changes the picture";
    }
}

TEST_F(KrvhostLightSweep, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Light Cone shows that popup defaults count from 1: its default 3 is the last of three items,
    // "Sharp".
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 1, "Light Center", "point", none, none, {50, 25}, -1, {}},
        {4, 2, "Light Angle", "angle", none, none, {-30}, -1, {}},
        {5, 3, "Light Cone", "popup", none, none, {3}, -1, {"Linear", "Smooth", "Sharp"}},
        {6, 4, "Cone Width", "slider", {0, 4000}, {0, 200}, {50}, 1, {}},
        {7, 5, "Sweep Intensity", "slider", {0, 200}, {0, 100}, {25}, 1, {}},
        {8, 6, "Edge Intensity", "slider", {0, 200}, {0, 100}, {50}, 1, {}},
        {9, 7, "Light Color", "color", none, none, {255, 250, 240, 255}, -1, {}},
        {10, 8, "Light Reception", "popup", none, none, {1}, -1, {"Add", "Composite", "Cutout"}},
        {11, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    JsonValue params;
    // The table ends at index 11, so 79 leaves 67 rows after it.
    ExpectInfoRows(mTemp, kName, kName, 79, rows, &params, true, 30);
    const RunResult run = RunKrvhost(mTemp, {"info", kName, "--modules", KRVHOST_BUILT_MODULES});
    // On a failed run the test stops here and shows the error output instead of searching the text
    // for flags.
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("out flags 0x4008010"), std::string::npos) << run.mOut.substr(0, 200);
}

} // namespace
} // namespace krvhost_test
