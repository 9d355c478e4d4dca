// "KRV Sparkle Edges" through the built krvhost: the parameters `info` lists row by row, the
// sparkles of a soft-edged rectangle in the three depths, the integer ones within two 8-bit
// levels of float, and a sequence whose sparkles flash and orbit, alike whole or in farm
// chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "EdgeCliPicture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// Renders a soft-edged rectangle through the sparkle filter and compares the results as levels or
// pixels. The still picture written by SetUp serves the depth test, which takes the float render
// as its reference. The sequence test writes six identical frames instead, so a change from one
// output frame to the next must come from the filter. It then renders the sequence whole and in
// two chunks at each depth and requires equal pixels. The frame size is shared by the writers and
// by the size checks on what is read back.
constexpr int kWidth = 96, kHeight = 64;
constexpr const char* kFilter = "KRV Sparkle Edges";

class KrvhostSparkleEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its input picture.
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8,
                                   SoftEdgedRectangle(kWidth, kHeight)));
    }
    // GoogleTest builds a new fixture object for each test, so the files of one test do not reach
    // another.
    TempFolder mTemp;
};

// The renders are read back as 8-bit levels, so the float render's alpha is limited to
// 0 .. 1 as the integer builds hold it.
TEST_F(KrvhostSparkleEdges, EachDepthSparklesAlike)
{
    // Three of the four Composite Options are named here, and the first case leaves that option at
    // its default. The last case shows the sparkle map with two different colours, where the
    // defaults are both white.
    const std::vector<std::vector<std::string>> cases = {
        {"Sparkle Density=60"},
        {"Sparkle Density=40", "Composite Options=Matte Sparkles Behind", "Fade Flash=on"},
        {"Sparkle Density=40", "Composite Options=Key Sparkles", "Layer Border Options=Transparent"},
        {"Sparkle Density=40", "Composite Options=Key Inverse Sparkles", "Source Opacity=70"},
        {"Show Sparkle Map=on", "Sparkle Color A=255,40,40", "Sparkle Color B=40,80,255"},
    };
    // Mix with Original defaults to 0; at 100 this render stands for the untouched picture. Taking
    // it through the same RenderLevels call gives levels that can be compared directly with the
    // other renders.
    const std::vector<long> source = RenderLevels(mTemp, kFilter, mTemp / "in.png", {"Mix with Original=100"}, "float");
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        const std::vector<long> f = RenderLevels(mTemp, kFilter, mTemp / "in.png", settings, "float");
        // 96 x 64 pixels of 4 channels make 24576 values; the comparisons below pair them up by
        // position.
        ASSERT_EQ(f.size(), size_t(kWidth * kHeight * 4));
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> d = RenderLevels(mTemp, kFilter, mTemp / "in.png", settings, depth);
            // The difference is weighted by alpha, so colour under a nearly transparent pixel
            // counts for little.
            EXPECT_LE(LargestAlphaWeightedDifference(d, f), 2.0) << depth;
        }
        // Without this, a filter that returned its input unchanged would pass the depth checks
        // above, as its renders would agree at each depth.
        EXPECT_GT(LargestAlphaWeightedDifference(f, source), 40.0) << "the sparkles show";
    }
}

TEST_F(KrvhostSparkleEdges, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<double> white = {255, 255, 255, 255};
    // Link Vertical appears twice, at index 5 for the sparkle size and at 11 for the edge range,
    // so the name alone does not identify a row. From index 3 to 24 the identifier is the index
    // minus 2; the rows around that run have identifiers of their own.
    ExpectInfoRows(mTemp, kFilter, kFilter, 95,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Sparkle Density", "slider", {0, 200}, {0, 100}, {50}, 1, {}},
                    {4, 2, "Sparkle H. Size", "slider", {0, 200}, {0, 100}, {20}, 1, {}},
                    {5, 3, "Link Vertical", "checkbox", none, none, {1}, -1, {}, true},
                    {6, 4, "Sparkle V. Size", "slider", {0, 200}, {0, 100}, {20}, 1, {}},
                    {7, 5, "Edge Offset", "slider", {-1, 1}, {-1, 1}, {0}, 3, {}},
                    {8, 6, "Edge Sensitivity", "slider", {0, 1000}, {0, 100}, {45}, 2, {}},
                    {9, 7, "Show Sparkle Map", "checkbox", none, none, {0}, -1, {}, true},
                    {10, 8, "H. Edge Range", "slider", {0, 1000}, {0, 100}, {40}, 1, {}},
                    {11, 9, "Link Vertical", "checkbox", none, none, {1}, -1, {}, true},
                    {12, 10, "V. Edge Range", "slider", {0, 1000}, {0, 100}, {40}, 1, {}},
                    {13, 11, "Sparkle Strength", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
                    {14, 12, "Sparkle Color A", "color", none, none, white, -1, {}},
                    {15, 13, "Sparkle Color B", "color", none, none, white, -1, {}},
                    {16, 14, "Color Randomness", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
                    {17, 15, "Orbit Speed", "slider", {0, 1000}, {0, 100}, {10}, 1, {}},
                    {18, 16, "Orbit Size", "slider", {0, 1000}, {0, 100}, {10}, 1, {}},
                    {19, 17, "Viewable Sparkles", "slider", {0, 100}, {0, 100}, {50}, 1, {}},
                    {20, 18, "Flash Frequency", "slider", {0, 30}, {0, 10}, {1}, 1, {}},
                    {21, 19, "Fade Flash", "checkbox", none, none, {0}, -1, {}},
                    {22, 20, "Composite Options", "popup", none, none, {1}, -1,
                     {"Matte Sparkles on Top", "Matte Sparkles Behind", "Key Sparkles", "Key Inverse Sparkles"}},
                    {23, 21, "Layer Border Options", "popup", none, none, {1}, -1,
                     {"Repeat", "Mirror", "Transparent", "Opaque"}},
                    {24, 22, "Source Opacity", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                    {25, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 1, {}},
                    {26, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                    {27, 0x840026, "Apply PixelChooser", "popup", none, none, {1}, -1, {"Post Mask", "Scale Strength"}}});
}

// Writes the same samples under six numbered names, unlike a sequence whose frames can be told
// apart by colour.
void WriteSixFrames(const TempFolder& temp)
{
    const std::vector<float> samples = SoftEdgedRectangle(kWidth, kHeight);
    for (int f = 0; f < 6; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "seq.%04d.png", f);
        ASSERT_TRUE(WriteTestImage(temp / name, kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, samples));
    }
}

TEST_F(KrvhostSparkleEdges, ASequenceFlashesAndAgreesAcrossFarmChunks)
{
    WriteSixFrames(mTemp);
    // Each pass writes to the same whole and chunk names, so both renders must be done again
    // before the files are read.
    for (const char* depth : {"float", "8", "16"}) {
        SCOPED_TRACE(depth);
        auto render = [&](const std::string& out, const std::string& frames) {
            const RunResult run =
                RunKrvhost(mTemp, {"render", kFilter, mTemp / "seq.%04d.png", "-o", mTemp / out, "--frames", frames,
                                   "--set", "Sparkle Density=60", "--set", "Flash Frequency=5", "--set",
                                   "Orbit Speed=100", "--depth", depth, "--strict", "--quiet", "--modules",
                                   KRVHOST_BUILT_MODULES});
            // A failed run is recorded but does not stop the test; the frame number range and
            // error text say which run it was.
            EXPECT_EQ(run.mExit, 0) << frames << ": " << run.mErr;
        };
        render("whole.%04d.png", "0-5");
        render("chunk.%04d.png", "0-2");
        // Starting at frame 3 must give what the whole run gave there. Sparkles whose flash or
        // orbit counted from the first frame rendered would differ from the whole run here.
        render("chunk.%04d.png", "3-5");
        std::vector<TestImage> frames;
        for (int f = 0; f < 6; ++f) {
            char whole[32], chunk[32];
            std::snprintf(whole, sizeof whole, "whole.%04d.png", f);
            std::snprintf(chunk, sizeof chunk, "chunk.%04d.png", f);
            // The whole run's frames are kept for the frame-to-frame comparison after the loop,
            // while a chunk's frame is needed for one pass.
            frames.push_back(ReadTestImage(mTemp / whole));
            const TestImage b = ReadTestImage(mTemp / chunk);
            ASSERT_EQ(frames.back().mPixels.size(), size_t(kWidth * kHeight * 4)) << f;
            // Demands exactly equal pixels, with none of the two-level tolerance used between
            // depths, because both renders are at the same depth.
            EXPECT_EQ(frames.back().mPixels, b.mPixels) << f;
        }
        // Starts at 1 because each frame is compared with the one before it, giving five pairs.
        // With Flash Frequency and Orbit Speed set above their defaults, two equal neighbours
        // would mean the sparkles stood still.
        for (int f = 1; f < 6; ++f) EXPECT_NE(frames[size_t(f)].mPixels, frames[size_t(f - 1)].mPixels) << f;
    }
}

} // namespace
} // namespace krvhost_test
