// "KRV Wiggle Edges" through the built krvhost: the parameters `info` lists row by row, the
// line along a soft-edged shape at a few settings in the three depths (the integer ones
// within two 8-bit levels of float), and a sequence that wiggles from frame to frame and
// agrees frame for frame however a farm splits it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// Draws a synthetic soft-edged shape, runs krvhost on it and compares the resulting images and
// parameter rows. SetUp writes the shape as in.png into the test's own folder, and the render
// tests read it from there. One test compares depths at a fixed time and also against the
// untouched source, so that an effect that draws nothing fails. Another renders a shot whole and
// in part and compares the frames both runs wrote. These two sizes fix the sample count, so the
// shape, the file and the size check must all use them.
constexpr int kWidth = 96, kHeight = 64;

// An opaque ellipse whose alpha ramps over about 8 pixels, coloured by position, on
// transparency.
std::vector<float> SoftShape()
{
    // Samples go row by row, four to a pixel, with alpha last.
    std::vector<float> samples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Measured from the pixel's centre, hence the 0.5. The radii 33.6 and 22.4 are 0.7 of
            // half the width and height, so r is 1 on the outline and the shape stays clear of the
            // picture's border.
            const float dx = (x + 0.5f - 48.0f) / 33.6f, dy = (y + 0.5f - 32.0f) / 22.4f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Red rises to the right from 0.2 and green falls downwards from 0.9. Colour is
            // written even where alpha is 0.
            samples.push_back(0.2f + 0.6f * float(x) / kWidth);
            samples.push_back(0.9f - 0.7f * float(y) / kHeight);
            samples.push_back(0.5f);
            // Alpha is 0.5 on the outline. Straight up or down from the centre it reaches 1 four
            // pixels inside and 0 four pixels outside; sideways the larger radius stretches the
            // ramp to 12 pixels. The clamp keeps the middle at 1, where the formula gives up to
            // about 3.3.
            samples.push_back(std::clamp((1.0f - r) * 22.4f / 8.0f + 0.5f, 0.0f, 1.0f));
        }
    }
    return samples;
}

class KrvhostWiggleEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no render starts without its
        // input. The float samples are rounded to 8 bits in the file.
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, SoftShape()));
    }
    TempFolder mTemp;
};

TEST_F(KrvhostWiggleEdges, EachDepthWigglesAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Amplitude=20"},
        {"Amplitude=60", "Frequency=40", "Line Width=80"},
        {"Area Fill Options=Inside", "Apply Mode=Screen"},
        {"Line Key Options=Key on Line", "Area Key Options=Outside", "Source Opacity=70"},
        {"Composite Order=Behind", "Edge Offset=-0.5", "Area Fill Options=Outside"},
    };
    // The baseline goes through krvhost as well, with the original mixed in fully, so it is read
    // and converted like the renders it is compared with.
    const std::vector<long> source = RenderLevels(mTemp, "KRV Wiggle Edges", mTemp / "in.png",
                                                  {"Mix with Original=100"}, "float");
    for (const auto& settings : cases) {
        // The first case has a single setting, so the second is named only when it exists.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        const std::vector<std::string> timed = {"--time", "10f"};
        const std::vector<long> f = RenderLevels(mTemp, "KRV Wiggle Edges", mTemp / "in.png", settings, "float", timed);
        // 96 * 64 * 4 gives 24576 levels. The check is fatal because the comparisons below rely on
        // matching pixels.
        ASSERT_EQ(f.size(), size_t(kWidth * kHeight * 4));
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> d = RenderLevels(mTemp, "KRV Wiggle Edges", mTemp / "in.png", settings, depth, timed);
            EXPECT_LE(LargestAlphaWeightedDifference(d, f), 2.0) << depth;
        }
        // Without this, a filter that left the picture alone would pass in all depths. The 40
        // levels asked for here stand far above the 2 allowed between depths.
        EXPECT_GT(LargestAlphaWeightedDifference(f, source), 40.0) << "the line shows";
    }
}

TEST_F(KrvhostWiggleEdges, ASequenceWigglesAndFarmChunksAgree)
{
    for (const char* depth : {"float", "8", "16"}) {
        SCOPED_TRACE(depth);
        // krvhost fills in the frame number: frame 3 of the float run becomes
        // whole_float.0003.png. The separate prefixes keep the second run from overwriting the
        // frames of the first.
        const std::string whole = mTemp / (std::string("whole_") + depth + ".%04d.png");
        const std::string part = mTemp / (std::string("part_") + depth + ".%04d.png");
        // ASSERT_EQ needs a function that returns void, so the lambda hands nothing back. Both
        // runs are given the shot 0-5 and differ only in the frames they render and the files they
        // write.
        const auto render = [&](const std::string& out, const char* frames) {
            const RunResult run = RunKrvhost(mTemp, {"render", "KRV Wiggle Edges", mTemp / "in.png", "-o", out,
                                                     "--shot", "0-5", "--frames", frames, "--depth", depth,
                                                     "--set", "Amplitude=60", "--strict", "--quiet",
                                                     "--modules", KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << run.mErr;
        };
        render(whole, "0-5");
        // This run starts at frame 3 without having rendered 0 to 2, so a wiggle that built on
        // earlier frames would show up as a difference.
        render(part, "3-5");
        auto frame = [](const std::string& pattern, int n) {
            char name[512];
            // Expands the pattern as krvhost does, so 3 turns into 0003.
            std::snprintf(name, sizeof name, pattern.c_str(), n);
            return ReadTestImage(name).mPixels;
        };
        for (int n = 3; n <= 5; ++n) EXPECT_EQ(frame(whole, n), frame(part, n)) << n;
        // Frames that never changed would also agree between the two runs. Both the ends of the
        // shot and two neighbouring frames must therefore differ.
        EXPECT_NE(frame(whole, 0), frame(whole, 5));
        EXPECT_NE(frame(whole, 3), frame(whole, 4));
    }
}

TEST_F(KrvhostWiggleEdges, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // The order matters, since popup values count from one: 1 is "Normal" and 14 is "Screen".
    const std::vector<std::string> applyModes = {
        "Normal", "Add", "Subtract Top", "Subtract Bottom", "Difference", "Multiply", "AND [Obsolete]",
        "OR [Obsolete]", "XOR [Obsolete]", "Maximum", "Minimum", "Lighten", "Darken", "Screen", "Overlay",
        "Soft Light", "Hard Light", "Dissolve", "Dancing Dissolve", "Soft Dissolve", "Dancing Soft Dissolve", "Hue",
        "Saturation", "Color", "Luminosity", "Scale Multiply", "Scale Screen", "Difference X 2", "Difference X 4",
        "Boost Expo 1", "Boost Expo 2", "Boost Eq Power +", "Boost Eq Power -", "Boost Bias", "50 50 Mix"};
    const std::vector<std::string> area = {"None", "Inside", "Outside"};
    // The list covers places 2 to 25 of 93 rows. Identifiers don't follow the places: "Line Width"
    // has identifier 2 but stands at 8, and "Source Opacity" has 19 but stands at 13. "Wiggle
    // Cycle" starts at 2, which is "Randomize".
    ExpectInfoRows(mTemp, "KRV Wiggle Edges", "KRV Wiggle Edges", 93,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Amplitude", "slider", {0, 1000}, {0, 100}, {20}, 1, {}},
                    {4, 3, "Frequency", "slider", {1, 500}, {1, 100}, {20}, 1, {}},
                    {5, 4, "Edge Offset", "slider", {-1, 1}, {-1, 1}, {0}, 3, {}},
                    {6, 5, "Edge Sensitivity", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
                    {7, 0x920066, "Show Wiggle Map", "checkbox", none, none, {0}, -1, {}, true},
                    {8, 2, "Line Width", "slider", {0, 500}, {0, 100}, {50}, 1, {}},
                    {9, 6, "Center Color", "color", none, none, {255, 255, 0, 255}, -1, {}},
                    {10, 7, "Outer Color", "color", none, none, {0, 0, 255, 255}, -1, {}},
                    {11, 8, "Center Color Opacity", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
                    {12, 9, "Outer Color Opacity", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
                    {13, 19, "Source Opacity", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                    {14, 10, "Composite Order", "popup", none, none, {1}, -1, {"On Top", "Behind"}},
                    {15, 11, "Apply Mode", "popup", none, none, {1}, -1, applyModes},
                    {16, 12, "Line Key Options", "popup", none, none, {1}, -1,
                     {"None", "Key on Line", "Key on Inverse Line"}},
                    {17, 13, "Area Key Options", "popup", none, none, {1}, -1, area},
                    {18, 14, "Area Fill Options", "popup", none, none, {1}, -1, area},
                    {19, 15, "Layer Border Options", "popup", none, none, {1}, -1,
                     {"Repeat", "Mirror", "Transparent", "Opaque"}},
                    {20, 16, "Speed (Hz)", "slider", {0, 100}, {0, 2}, {1}, 2, {}},
                    {21, 17, "Wiggle Freeze (sec)", "slider", {0, 5}, {0, 0.5}, {0}, 3, {}},
                    {22, 18, "Wiggle Cycle", "popup", none, none, {2}, -1, {"Repeat", "Randomize"}},
                    {23, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 1, {}},
                    {24, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                    {25, 0x840026, "Apply PixelChooser", "popup", none, none, {1}, -1,
                     {"Post Mask", "Scale Amplitude"}}});
}

} // namespace
} // namespace krvhost_test
