// The time filters through the built krvhost: the rows `info` lists, and renders of a moving
// input (the built-in picture with a white disc moving right) in the three depths, the integer
// ones within two 8-bit levels of float, alike with 1 and 16 threads: "KRV Ruvo Zize" and "KRV
// Dedir Oridiz Izad" at frame 12, "KRV Zavo Zoder" and "KRV Zavo Zoder FX" over frames 0 to 24
// rendered in order through one instance.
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

// Feeds a sequence with a moving disc to two kinds of time filter. The first kind is asked for one
// frame and gathers its neighbours itself, so Render is enough. The second builds up a buffer from
// frame to frame, so RenderAll has one run produce the whole sequence in order. The tests then
// compare 8-bit levels with an unprocessed frame, to see whether earlier or later frames show
// through, and between depths and thread counts.
constexpr int kW = 96, kH = 54;
// The frame range "0-24" in RenderAll is written out by hand and has to change together with this
// count.
constexpr int kFrames = 25;

// Each test gets its own folder and a newly written sequence, so tests can run alone or in any
// order.
class KrvhostTimeFilters : public ::testing::Test {
protected:
    // Frame f: the built-in picture under an opaque white disc of radius H/12 whose centre
    // moves W/48 pixels to the right per frame.
    void SetUp() override
    {
        for (int f = 0; f < kFrames; ++f) {
            // The centre moves two pixels per frame, from x = 10 to x = 58, with a radius of 4.5.
            // Frames 12 and 24 are 24 pixels apart, so their discs do not overlap.
            const double cx = 10.0 + double(f) * kW / 48.0, cy = kH / 2.0, r = kH / 12.0;
            std::vector<float> samples;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    PF_PixelFloat p = testhost::TestPicturePixel(kW, kH, x, y);
                    // Testing at pixel centres keeps the disc symmetric about row coordinate 27:
                    // rows 26 and 27 both lie half a pixel from it. White with full alpha replaces
                    // the picture's own alpha too, so the disc is opaque even over transparent
                    // areas.
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) p = PF_PixelFloat{1, 1, 1, 1};
                    // The fields are picked by name to fix the file order as red, green, blue,
                    // alpha, independent of the order inside the struct.
                    samples.insert(samples.end(), {p.red, p.green, p.blue, p.alpha});
                }
            }
            char name[32];
            std::snprintf(name, sizeof name, "seq.%04d.png", f);
            // Stops at the first file that cannot be written; the test body is then skipped.
            ASSERT_TRUE(WriteTestImage(mTemp / name, kW, kH, 4, OIIO::TypeDesc::UINT16, samples));
        }
    }

    // Frame 12 of the sequence through `filter` in `depth` as 8-bit levels.
    std::vector<long> Render(const std::string& filter, const std::vector<std::string>& settings,
                             const std::string& depth)
    {
        // Yields a single frame from a run of its own, so nothing is carried over from an earlier
        // render.
        return RenderLevels(mTemp, filter, mTemp / "seq.%04d.png", settings, depth, {"--time", "12f"});
    }

    // Frames 0 to 24 through `filter` in `depth`, each as 8-bit levels.
    std::vector<std::vector<long>> RenderAll(const std::string& filter, const std::vector<std::string>& settings,
                                             const std::string& depth, const std::string& threads = "")
    {
        // With no thread count the name keeps an empty slot, as in all_8_.0003.png. The reading
        // loop below builds its names by the same scheme, so both must change together.
        const std::string out = mTemp / ("all_" + depth + "_" + threads + ".%04d.png");
        // All frames go through one command. Separate runs would start each frame without the
        // buffer left by the one before, and no trail could build up.
        std::vector<std::string> args = {"render", filter, mTemp / "seq.%04d.png", "-o", out, "--frames", "0-24",
                                         "--depth", depth, "--out-type", "uint8", "--strict", "--quiet",
                                         "--modules", KRVHOST_BUILT_MODULES};
        // An empty string leaves the option out, so the tool uses its own default thread count.
        if (!threads.empty()) args.insert(args.end(), {"--threads", threads});
        for (const std::string& setting : settings) args.insert(args.end(), {"--set", setting});
        const RunResult run = RunKrvhost(mTemp, args);
        // The failure is recorded without leaving the method, which has to return a value. The
        // frames are still read afterwards, and the callers' comparisons then work with whatever
        // was found.
        EXPECT_EQ(run.mExit, 0) << filter << " " << depth << ": " << run.mErr;
        std::vector<std::vector<long>> frames;
        for (int f = 0; f < kFrames; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "all_%s_%s.%04d.png", depth.c_str(), threads.c_str(), f);
            std::vector<long> levels;
            // Turns samples from 0 to 1 into the nearest level: 0.50196 becomes 128.
            for (float v : ReadTestImage(mTemp / name).mPixels) levels.push_back(std::lround(v * 255.0f));
            frames.push_back(levels);
        }
        return frames;
    }

    TempFolder mTemp;
};

TEST_F(KrvhostTimeFilters, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> geometric = {"Compensate", "Switched Off", "Preference Settings"};
    // Counted from 1, the defaults are "30" for Frame Rate and "Switched Off" for Geometric Motion
    // Blur.
    ExpectInfoRows(mTemp, "KRV Ruvo Zize", "KRV Ruvo Zize", 75,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Forward Steps", "slider", {0, 127}, {0, 16}, {1}, 0, {}},
                    {4, 2, "Backward Steps", "slider", {0, 126}, {0, 16}, {1}, 0, {}},
                    {5, 3, "Frame Rate", "popup", none, none, {3}, -1, {"25", "29.97", "30", "(-", "Other"}},
                    {6, 4, "Geometric Motion Blur", "popup", none, none, {2}, -1, geometric},
                    {7, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
    // A default of 8 levels over a 180 degree shutter; the depth test also tries both ends of the
    // two ranges, 0 and 256 levels and 0 and 360 degrees.
    ExpectInfoRows(mTemp, "KRV Dedir Oridiz Izad", "KRV Dedir Oridiz Izad", 75,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Motionblur Levels", "slider", {0, 256}, {1, 16}, {8}, 0, {}},
                    {4, 2, "Override Host Shutter", "checkbox", none, none, {1}, -1, {}},
                    {5, 3, "Shutter Angle", "slider", {0, 360}, {0, 360}, {180}, 1, {}},
                    {6, 4, "Geometric Motion Blur", "popup", none, none, {2}, -1, geometric},
                    {7, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
}

TEST_F(KrvhostTimeFilters, EachDepthAveragesTheFramesAlike)
{
    struct Case {
        std::string filter;
        std::vector<std::string> settings;
        // The render differs from the single frame 12 where the disc moves. Dedir Oridiz Izad's
        // samples lie inside the frame's shutter, and krvhost serves a sequence's frame for every
        // time within it: every sample is frame 12.
        bool blurs;
    };
    // Sixteen steps each way from frame 12 reach past both ends of the sequence, and 127 forward
    // steps go far past frame 24. These cases ask only for a visible difference from frame 12 and
    // for agreement between depths, not for a particular average.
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
        // The float render is the yardstick for both checks below: first against the still frame,
        // then against the integer depths.
        const std::vector<long> reference = Render(c.filter, c.settings, "float");
        ASSERT_EQ(reference.size(), std::size_t(kW * kH * 4));
        const bool ruvo = c.filter == "KRV Ruvo Zize";
        // Each filter supplies its own still frame, with zero steps or a single level. Where a
        // case uses those same settings, the comparison only shows that a repeated render gives
        // the same picture.
        const std::vector<long> still =
            ruvo ? Render(c.filter, {"Forward Steps=0", "Backward Steps=0"}, "float")
                 : Render(c.filter, {"Motionblur Levels=1"}, "float");
        const double fromStill = LargestAlphaWeightedDifference(reference, still);
        if (c.blurs) {
            EXPECT_GT(fromStill, 16.0);
        } else {
            // One level leaves room for rounding, far below the 16 that a smeared disc has to
            // exceed.
            EXPECT_LE(fromStill, 1.0);
        }
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = Render(c.filter, c.settings, depth);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 2.0) << depth;
        }
    }
}

TEST_F(KrvhostTimeFilters, ThreadCountsGiveTheSameFiles)
{
    // Twelve runs in all: two filters, three depths and two thread counts, compared pairwise
    // within the same filter and depth.
    for (const char* filter : {"KRV Ruvo Zize", "KRV Dedir Oridiz Izad"}) {
        for (const char* depth : {"8", "16", "float"}) {
            std::vector<std::vector<float>> outputs;
            for (const char* threads : {"1", "16"}) {
                const std::string out = mTemp / (std::string("threads_") + threads + ".tif");
                const RunResult run =
                    RunKrvhost(mTemp, {"render", filter, mTemp / "seq.%04d.png", "-o", out, "--time", "12f", "--depth",
                                       depth, "--threads", threads, "--strict", "--quiet", "--modules",
                                       KRVHOST_BUILT_MODULES});
                // Stops before reading, since after a failed run the file could be the one left by
                // the previous depth.
                ASSERT_EQ(run.mExit, 0) << run.mErr;
                outputs.push_back(ReadTestImage(out).mPixels);
            }
            ASSERT_FALSE(outputs[0].empty());
            // Vectors compare element by element, so one differing sample fails. A NaN fails as
            // well, because it does not equal itself.
            EXPECT_EQ(outputs[0], outputs[1]) << filter << " " << depth;
        }
    }
}

TEST_F(KrvhostTimeFilters, ZavoZoderInfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // The position in this list is the value: the default of 1 is "Blend With Original".
    const std::vector<std::string> transfers = {"Blend With Original", "Composite Under Original",
                                                "Composite Over Original"};
    ExpectInfoRows(mTemp, "KRV Zavo Zoder", "KRV Zavo Zoder", 73,
                   {{2, 1, "Buffer Transfer", "popup", none, none, {1}, -1, transfers},
                    {3, 2, "Buffer Opacity", "slider", {0, 1}, {0, 1}, {0.890625}, 1, {}},
                    {4, 0x940003, "Clear Buffer", "checkbox", none, none, {0}, -1, {}, true},
                    {5, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
    // "Instance" comes first here and moves the two buffer rows down by one in both numbers, so
    // "Buffer Opacity" goes from 3 and 2 to 4 and 3. "Clear Buffer" and "Mix with Original" move
    // only in the first number and keep their second.
    ExpectInfoRows(mTemp, "KRV Zavo Zoder FX", "KRV Zavo Zoder FX", 74,
                   {{2, 1, "Instance", "popup", none, none, {1}, -1, {"Copy", "Paste"}},
                    {3, 2, "Buffer Transfer", "popup", none, none, {1}, -1, transfers},
                    {4, 3, "Buffer Opacity", "slider", {0, 1}, {0, 1}, {0.890625}, 1, {}},
                    {5, 0x940003, "Clear Buffer", "checkbox", none, none, {0}, -1, {}, true},
                    {6, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
}

TEST_F(KrvhostTimeFilters, ZavoZoderTrailsAgreeInEveryDepthOnEveryFrame)
{
    struct Case {
        std::string filter;
        std::vector<std::string> settings;
        bool trails;  // the last frame differs from frame 24 of the input
        // Levels the 8-bit render may lie from float. An 8-bit buffer fed back at opacity p
        // keeps each frame's rounding: up to half a level / (1 - k) where "Composite Over
        // Original" weights an opaque buffer by k = p.
        double eightBit = 2.0;
    };
    // The FX cases name "Instance=Paste" because the listed default is "Copy", which is expected
    // to show no trail. Opacity 0 and a full mix with the original also have to return the plain
    // input.
    const std::vector<Case> cases = {
        {"KRV Zavo Zoder", {"Buffer Opacity=0.890625"}, true},
        {"KRV Zavo Zoder", {"Buffer Opacity=0"}, false},
        {"KRV Zavo Zoder", {"Buffer Opacity=0.5"}, true},
        // Opaque source pixels hide the buffer; the picture's transparent area shows it.
        {"KRV Zavo Zoder", {"Buffer Transfer=Composite Under Original", "Buffer Opacity=0.5"}, true},
        {"KRV Zavo Zoder", {"Buffer Transfer=Composite Over Original", "Buffer Opacity=0.5"}, true},
        {"KRV Zavo Zoder", {"Buffer Opacity=1"}, true},
        {"KRV Zavo Zoder", {"Mix with Original=100"}, false},
        {"KRV Zavo Zoder FX", {"Instance=Paste"}, true},
        {"KRV Zavo Zoder FX", {"Instance=Paste", "Buffer Transfer=Composite Over Original", "Buffer Opacity=0.5"}, true},
        {"KRV Zavo Zoder FX", {"Instance=Paste", "Buffer Transfer=Composite Over Original"}, true, 7.0},
        {"KRV Zavo Zoder FX", {"Instance=Copy"}, false},
    };
    // Used only for its length, as the expected sample count of a 96 x 54 frame with four
    // channels.
    const std::vector<long> last = Render("KRV Ruvo Zize", {"Forward Steps=0", "Backward Steps=0"}, "float");
    for (const Case& c : cases) {
        // Shows the first and last setting, so a case with a single setting prints it twice. A
        // case must not be empty, as both calls need an element.
        SCOPED_TRACE(c.filter + " " + c.settings.front() + " " + c.settings.back());
        const std::vector<std::vector<long>> reference = RenderAll(c.filter, c.settings, "float");
        ASSERT_EQ(reference.back().size(), last.size());
        // With zero steps this filter hands frame 24 through unblurred, which provides the plain
        // input by the same file and rounding path as the trail renders.
        const std::vector<long> frame24 = RenderLevels(mTemp, "KRV Ruvo Zize", mTemp / "seq.%04d.png",
                                                       {"Forward Steps=0", "Backward Steps=0"}, "float",
                                                       {"--time", "24f"});
        // The last frame is the one to look at because all earlier frames have passed through the
        // buffer by then; in frame 0 there would be no trail to find.
        const double fromInput = LargestAlphaWeightedDifference(reference.back(), frame24);
        if (c.trails) {
            EXPECT_GT(fromInput, 16.0);
        } else {
            EXPECT_LE(fromInput, 1.0);
        }
        for (const char* depth : {"8", "16"}) {
            const std::vector<std::vector<long>> frames = RenderAll(c.filter, c.settings, depth);
            // Each frame is compared, not only the last, so a depth that drifts in the middle of
            // the sequence is caught and the message names the frame. The case's own limit applies
            // to 8-bit only; 16-bit stays at two levels.
            for (int f = 0; f < kFrames; ++f)
                EXPECT_LE(LargestAlphaWeightedDifference(frames[std::size_t(f)], reference[std::size_t(f)]),
                          std::string(depth) == "8" ? c.eightBit : 2.0)
                    << depth << " frame " << f;
        }
    }
}

TEST_F(KrvhostTimeFilters, ZavoZoderSequencesAlikeWithOneAndSixteenThreads)
{
    for (const char* filter : {"KRV Zavo Zoder", "KRV Zavo Zoder FX"}) {
        for (const char* depth : {"8", "16", "float"}) {
            // "Composite Over Original" at the default opacity is the setting with the widest
            // 8-bit allowance above, so rounding is fed back strongly here and a difference
            // between thread counts would carry on into later frames.
            const std::vector<std::string> settings = {"Instance=Paste", "Buffer Transfer=Composite Over Original"};
            // The plain filter lists no "Instance" parameter, so it gets only the second setting.
            const std::vector<std::string> own =
                std::string(filter) == "KRV Zavo Zoder" ? std::vector<std::string>{settings[1]} : settings;
            // The thread count is part of the file names, so the two sequences cannot overwrite
            // each other, whichever call runs first. The comparison covers all 25 frames, in
            // rounded 8-bit levels even for the float depth.
            EXPECT_EQ(RenderAll(filter, own, depth, "1"), RenderAll(filter, own, depth, "16")) << filter << " " << depth;
        }
    }
}

} // namespace
} // namespace krvhost_test
