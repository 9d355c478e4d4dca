// "KRV Ruvo Zize" and "KRV Dedir Oridiz Izad" through the built krvhost: the rows `info` lists,
// and renders of a moving input (the built-in picture with a white disc moving right) at frame
// 12 in the three depths, the integer ones within two 8-bit levels of float, alike with 1 and
// 16 threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "testhost/TestPicture.h"

namespace krvhost_test {
namespace {

// Builds a small image sequence with a moving disc, then renders its middle frame through two time
// filters. The disc is the probe: a filter that mixes in neighbouring frames smears it, while one
// that sees a single frame leaves it sharp. SetUp writes the sequence before each test, Render
// turns one run into 8-bit levels, and the tests compare those levels between settings and depths.
// The thread test calls the tool directly, because it compares samples that have not been rounded
// to levels.
constexpr int kW = 96, kH = 54;
// Frames 0 to 24, so frame 12 has twelve neighbours on either side.
constexpr int kFrames = 25;

class KrvhostTimeBlur : public ::testing::Test {
protected:
    // Frame f: the built-in picture under an opaque white disc of radius H/12 whose centre
    // moves W/48 pixels to the right per frame.
    void SetUp() override
    {
        for (int f = 0; f < kFrames; ++f) {
            // With these sizes cx is 10 + 2f, cy is 27 and r is 4.5. The centre goes from 10 in
            // frame 0 through 34 in frame 12 to 58 in frame 24, so the disc stays wholly inside
            // the 96 pixel width.
            const double cx = 10.0 + double(f) * kW / 48.0, cy = kH / 2.0, r = kH / 12.0;
            std::vector<float> samples;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    PF_PixelFloat p = testhost::TestPicturePixel(kW, kH, x, y);
                    // Distance is measured from the pixel's centre, hence the 0.5. In frame 12,
                    // row 27, pixel 37 lies about 3.5 from the disc's centre and turns white,
                    // while pixel 38 lies about 4.53 away and keeps the picture.
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) p = PF_PixelFloat{1, 1, 1, 1};
                    // Samples are interleaved as red, green, blue, alpha, four per pixel, to match
                    // the channel count of 4 passed below.
                    samples.insert(samples.end(), {p.red, p.green, p.blue, p.alpha});
                }
            }
            char name[32];
            // Gives names such as seq.0012.png, which must fit the "seq.%04d.png" pattern the
            // renders pass as input.
            std::snprintf(name, sizeof name, "seq.%04d.png", f);
            // 16-bit files keep the source finer than the 8-bit levels compared later. A fatal
            // failure in SetUp makes GoogleTest skip the test body, so no test runs on a partial
            // sequence.
            ASSERT_TRUE(WriteTestImage(mTemp / name, kW, kH, 4, OIIO::TypeDesc::UINT16, samples));
        }
    }

    // Frame 12 of the sequence through `filter` in `depth` as 8-bit levels.
    std::vector<long> Render(const std::string& filter, const std::vector<std::string>& settings,
                             const std::string& depth)
    {
        // The pattern is passed on unexpanded, with its %04d, so that the tool can find the
        // neighbouring frames as well as frame 12.
        return RenderLevels(mTemp, filter, mTemp / "seq.%04d.png", settings, depth, {"--time", "12f"});
    }

    TempFolder mTemp;
};

TEST_F(KrvhostTimeBlur, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> geometric = {"Compensate", "Switched Off", "Preference Settings"};
    // "(-" takes up a place of its own in the Frame Rate list, which makes "Other" the fifth
    // entry; the default of 3 is "30". The two step counts have different upper limits, 127 and
    // 126.
    ExpectInfoRows(mTemp, "KRV Ruvo Zize", "KRV Ruvo Zize", 75,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Forward Steps", "slider", {0, 127}, {0, 16}, {1}, 0, {}},
                    {4, 2, "Backward Steps", "slider", {0, 126}, {0, 16}, {1}, 0, {}},
                    {5, 3, "Frame Rate", "popup", none, none, {3}, -1, {"25", "29.97", "30", "(-", "Other"}},
                    {6, 4, "Geometric Motion Blur", "popup", none, none, {2}, -1, geometric},
                    {7, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
    // Levels of 0 and 256, both used by the depth test, lie outside the second range of 1 to 16
    // but inside the first.
    ExpectInfoRows(mTemp, "KRV Dedir Oridiz Izad", "KRV Dedir Oridiz Izad", 75,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Motionblur Levels", "slider", {0, 256}, {1, 16}, {8}, 0, {}},
                    {4, 2, "Override Host Shutter", "checkbox", none, none, {1}, -1, {}},
                    {5, 3, "Shutter Angle", "slider", {0, 360}, {0, 360}, {180}, 1, {}},
                    {6, 4, "Geometric Motion Blur", "popup", none, none, {2}, -1, geometric},
                    {7, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
}

TEST_F(KrvhostTimeBlur, EachDepthAveragesTheFramesAlike)
{
    struct Case {
        std::string filter;
        std::vector<std::string> settings;
        // The render differs from the single frame 12 where the disc moves. Dedir Oridiz Izad's
        // samples lie inside the frame's shutter, and krvhost serves a sequence's frame for every
        // time within it: every sample is frame 12.
        bool blurs;
    };
    // The Frame Rate cases leave both step counts at their default of 1 and so still blur. Full
    // "Mix with Original" brings back the input frame, hence false.
    const std::vector<Case> cases = {
        {"KRV Ruvo Zize", {"Forward Steps=1", "Backward Steps=1"}, true},
        {"KRV Ruvo Zize", {"Forward Steps=0", "Backward Steps=0"}, false},
        {"KRV Ruvo Zize", {"Forward Steps=0", "Backward Steps=1"}, true},
        {"KRV Ruvo Zize", {"Forward Steps=16", "Backward Steps=16"}, true},
        {"KRV Ruvo Zize", {"Forward Steps=127", "Backward Steps=0"}, true},
        {"KRV Ruvo Zize", {"Frame Rate=25"}, true},
        {"KRV Ruvo Zize", {"Frame Rate=29.97"}, true},
        {"KRV Ruvo Zize", {"Frame Rate=Other"}, true},
        {"KRV Ruvo Zize", {"Mix with Original=100"}, false},
        {"KRV Dedir Oridiz Izad", {"Motionblur Levels=8"}, false},
        {"KRV Dedir Oridiz Izad", {"Motionblur Levels=0"}, false},
        {"KRV Dedir Oridiz Izad", {"Motionblur Levels=1"}, false},
        {"KRV Dedir Oridiz Izad", {"Motionblur Levels=256"}, false},
        {"KRV Dedir Oridiz Izad", {"Shutter Angle=0"}, false},
        {"KRV Dedir Oridiz Izad", {"Shutter Angle=360"}, false},
        {"KRV Dedir Oridiz Izad", {"Geometric Motion Blur=Preference Settings"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter + " " + c.settings.front());
        const std::vector<long> reference = Render(c.filter, c.settings, "float");
        // 96 x 54 pixels with four channels make 20736 samples; a failed render stops here instead
        // of reaching the comparisons.
        ASSERT_EQ(reference.size(), std::size_t(kW * kH * 4));
        const bool ruvo = c.filter == "KRV Ruvo Zize";
        // The unblurred frame comes from the filter under test at settings that use one frame, so
        // both sides of the comparison go through the same processing and rounding.
        const std::vector<long> still =
            ruvo ? Render(c.filter, {"Forward Steps=0", "Backward Steps=0"}, "float")
                 : Render(c.filter, {"Motionblur Levels=1"}, "float");
        const double fromStill = LargestAlphaWeightedDifference(reference, still);
        if (c.blurs) {
            // Sixteen levels is eight times the tolerance between depths, so rounding alone cannot
            // pass for blur.
            EXPECT_GT(fromStill, 16.0);
        } else {
            EXPECT_LE(fromStill, 1.0);
        }
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = Render(c.filter, c.settings, depth);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 2.0) << depth;
        }
    }
}

TEST_F(KrvhostTimeBlur, ThreadCountsGiveTheSameFiles)
{
    for (const char* filter : {"KRV Ruvo Zize", "KRV Dedir Oridiz Izad"}) {
        for (const char* depth : {"8", "16", "float"}) {
            std::vector<std::vector<float>> outputs;
            for (const char* threads : {"1", "16"}) {
                // The name holds only the thread count, so each filter and depth overwrites the
                // files of the one before; the samples are read right after each run.
                const std::string out = mTemp / (std::string("threads_") + threads + ".tif");
                const RunResult run =
                    RunKrvhost(mTemp, {"render", filter, mTemp / "seq.%04d.png", "-o", out, "--time", "12f", "--depth",
                                       depth, "--threads", threads, "--strict", "--quiet", "--modules",
                                       KRVHOST_BUILT_MODULES});
                ASSERT_EQ(run.mExit, 0) << run.mErr;
                outputs.push_back(ReadTestImage(out).mPixels);
            }
            // Two empty reads would compare equal, so this check keeps the next one meaningful.
            ASSERT_FALSE(outputs[0].empty());
            // Exact equality of the samples, with no tolerance: splitting the work differently may
            // not change even the last bit of a value.
            EXPECT_EQ(outputs[0], outputs[1]) << filter << " " << depth;
        }
    }
}

} // namespace
} // namespace krvhost_test
