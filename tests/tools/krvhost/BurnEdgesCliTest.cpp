// "KRV Burn Edges" through the built krvhost: the parameters `info` lists row by row, and the
// burn of a soft-edged rectangle at a few settings in the three depths, the integer ones
// within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "EdgeCliPicture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// The size fixes the sample count the depth test asserts: 96 * 64 pixels of 4 channels give 24576
// levels per render.
constexpr int kWidth = 96, kHeight = 64;

class KrvhostBurnEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no render
        // starts without in.png.
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8,
                                   SoftEdgedRectangle(kWidth, kHeight)));
    }
    TempFolder mTemp;
};

TEST_F(KrvhostBurnEdges, EachDepthBurnsAlike)
{
    // A case names just the settings it changes; the others stay at the defaults the info rows
    // list, so the first one burns with Texture Amount 20 and Burn Intensity 100.
    const std::vector<std::vector<std::string>> cases = {
        {"Burn Width=10"},
        {"Burn Width=6", "Texture Amount=120", "Texture Grain Size=40"},
        {"Burn Width=10", "Color Blend=40", "Fade Width=50", "Burn Progression=20"},
        {"Burn Width=8", "Conform Alpha=off", "Layer Border Options=Transparent"},
        {"Burn Width=12", "Burn Intensity=250", "Add Original=60", "Disappearing Edge=off"},
    };
    // The baseline passes through the same render and read-back as the burns, with Mix with
    // Original at the top of its range, so the last check compares like with like.
    const std::vector<long> source = RenderLevels(mTemp, "KRV Burn Edges", mTemp / "in.png", {"Mix with Original=100"},
                                                  "float");
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        const std::vector<long> f = RenderLevels(mTemp, "KRV Burn Edges", mTemp / "in.png", settings, "float");
        // Asserted before the comparisons, so a render of the wrong size ends the test instead of
        // being compared sample by sample.
        ASSERT_EQ(f.size(), size_t(kWidth * kHeight * 4));
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> d = RenderLevels(mTemp, "KRV Burn Edges", mTemp / "in.png", settings, depth);
            EXPECT_LE(LargestAlphaWeightedDifference(d, f), 2.0) << depth;
        }
        // Without a lower bound, a filter that handed back its input in the three depths would
        // agree with itself and pass. The bound is 20 times the tolerance between depths.
        EXPECT_GT(LargestAlphaWeightedDifference(f, source), 40.0) << "the burn shows";
    }
}

TEST_F(KrvhostBurnEdges, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Row number and id are separate keys, and both are given. Disappearing Edge is row 5 with id
    // 2, since row 4 carries an id outside the run 1 to 13.
    ExpectInfoRows(mTemp, "KRV Burn Edges", "KRV Burn Edges", 86,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Burn Width", "slider", {0, 1000}, {0, 100}, {40}, 1, {}},
                    {4, 0x92008A, "Conform Alpha", "checkbox", none, none, {1}, -1, {}, true},
                    {5, 2, "Disappearing Edge", "checkbox", none, none, {1}, -1, {}, true},
                    {6, 0x92008B, "Fade Width", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                    {7, 3, "Color 1", "color", none, none, {0, 0, 0, 255}, -1, {}},
                    {8, 4, "Color 2", "color", none, none, {96, 32, 0, 255}, -1, {}},
                    {9, 5, "Color 3", "color", none, none, {160, 64, 0, 255}, -1, {}},
                    {10, 6, "Color 4", "color", none, none, {255, 128, 0, 255}, -1, {}},
                    {11, 7, "Color Blend", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                    {12, 8, "Burn Progression", "slider", {-1000, 1000}, {-100, 100}, {0}, 1, {}},
                    {13, 9, "Texture Amount", "slider", {0, 200}, {0, 100}, {20}, 1, {}},
                    {14, 10, "Texture Grain Size", "slider", {0, 100}, {0, 100}, {15}, 1, {}},
                    {15, 11, "Burn Intensity", "slider", {0, 500}, {0, 100}, {100}, 1, {}},
                    {16, 12, "Layer Border Options", "popup", none, none, {1}, -1,
                     {"Repeat", "Mirror", "Transparent", "Opaque"}},
                    {17, 13, "Add Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                    {18, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
