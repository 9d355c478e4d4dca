// "KRV Daridar" through the built krvhost: the rows `info` lists (the preset header stored as
// 0x1, the own rows' ranges, defaults and items, the tracker and the chooser after them), and
// renders at 2 s of drifting bubbles in the three depths, the integer ones within three 8-bit
// levels of float (four where many bubbles overlap or lighten: the 8-bit build composites each
// bubble over the earlier ones in whole levels), colour weighted by alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostDaridar : public KrvhostDistortFixture {};

TEST_F(KrvhostDaridar, EachDepthDrawsTheSameBubblesAtTwoSeconds)
{
    struct Case {
        std::vector<std::string> settings;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {{"Drift Speed=5", "Drift Direction=90"}, 3.0},
        {{"Drift Speed=5", "Drift Direction=90", "Shading Type=Lighten", "Transparency Map=Flat"}, 4.0},
        {{"Bubble Size=2", "Reflection Type=World", "Wobble Amplitude=40", "Bubble Amount=400"}, 4.0},
    };
    const std::vector<std::string> atTwoSeconds = {"--shot", "0-100", "--time", "2s"};
    for (const Case& c : cases) {
        const std::vector<std::string>& settings = c.settings;
        SCOPED_TRACE(settings.back());
        const std::string in = mTemp / "in.png";
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Daridar", in, settings, "float", atTwoSeconds);
        ASSERT_EQ(reference.size(), mPicture.size());
        long covered = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) covered += reference[i] != 0;
        EXPECT_GT(covered, long(mPicture.size() / 4 / 20)) << "bubbles are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Daridar", in, settings, depth, atTwoSeconds);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), c.tolerance) << depth;
        }
    }
}

TEST(KrvhostDaridarInfo, InfoListsTheRowsAsPublished)
{
    TempFolder temp;
    const std::vector<double> none;
    ExpectInfoRows(temp, "KRV Daridar", "KRV Daridar", 127,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 0x8B0001, "Bubble Amount", "slider", {0, 5000}, {0, 500}, {150}, 2, {}},
                    {4, 0x8B0002, "Bubble Size", "slider", {1, 50}, {1, 10}, {4}, 2, {}},
                    {7, 0x8B0005, "Drift Speed", "slider", {-30, 30}, {0, 5}, {1}, 2, {}},
                    {9, 0x8B0007, "Drift Direction", "angle", none, none, {0}, -1, {}},
                    {13, 0x8B000B, "Wobble Amplitude", "slider", {0, 600}, {0, 50}, {10}, 2, {}},
                    {15, 0x8B000D, "Wobble Frequency", "slider", {0, 50}, {0, 4}, {0.5}, 2, {}},
                    {21, 0x8B0013, "Position", "point", none, none, {50, 50}, -1, {}},
                    {24, 0x8B0017, "Reflection Type", "popup", none, none, {1}, -1, {"Inverse", "World", "Dynamic"}},
                    {25, 0x8B0018, "Reflection Amount", "slider", {-500, 500}, {-100, 100}, {50}, 2, {}},
                    {26, 0x8B0019, "Reflection Source", "popup", none, none, {1}, -1, {"Floating", "Pinned"}},
                    {31, 0x8B001F, "Transparency Map", "popup", none, none, {2}, -1,
                     {"Flat", "Fade In", "Fade In Sharper", "Fade Out", "Fade Out Softer"}},
                    {34, 0x8B0021, "Shading Type", "popup", none, none, {1}, -1, {"None", "Lighten", "Darken", "Standard"}},
                    {52, 0x8B0023, "Random Seed", "slider", {0, 32000}, {0, 32000}, {1024}, 0, {}},
                    {53, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                    {59, 0x8B0029, "", "group end", none, none, {}, -1, {}}},
                   nullptr, true, 30, 0x1);
}

} // namespace
} // namespace krvhost_test
