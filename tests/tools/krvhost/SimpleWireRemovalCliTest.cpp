// "KRV Simple Wire Removal" through the built krvhost: the parameters `info` lists row by row,
// renders of each style in the three depths, and Frame Offset over a sequence rendered whole
// or in farm chunks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Runs the wire removal filter through krvhost and checks its parameter table, its agreement
// between depths and its use of other frames. The first two tests hand tables of expected rows or
// settings to shared helpers. The last one writes its own numbered sequence, renders it once whole
// and once in two chunks, and compares the files frame by frame. Because the red level of an input
// frame gives its number, a single output pixel shows which frame it was taken from.
constexpr const char* kFilter = "KRV Simple Wire Removal";

class KrvhostSimpleWireRemoval : public KrvhostDistortFixture {};

TEST_F(KrvhostSimpleWireRemoval, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {8, 1, "Point A", "point", none, none, {50, 75}, -1, {}},
        {9, 2, "Point B", "point", none, none, {50, 25}, -1, {}},
        {10, 3, "Removal Style", "popup", none, none, {3}, -1, {"Fade", "Frame Offset", "Displace", "Displace Horizontal"},
         true},
        {11, 4, "Thickness", "slider", {0, 100}, {0, 20}, {0}, 1, {}},
        {12, 5, "Slope", "slider", {0, 1}, {0, 1}, {0.5}, 1, {}},
        {13, 6, "Mirror Blending", "slider", {0, 1}, {0, 1}, {0.5}, 1, {}},
        {14, 7, "Frames to Offset", "slider", {-60, 60}, {-5, 5}, {2}, 0, {}},
        {15, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    ExpectInfoRows(mTemp, kFilter, kFilter, 83, rows);
}

TEST_F(KrvhostSimpleWireRemoval, EachDepthRemovesAlike)
{
    // A diagonal wire across the 57x43 picture.
    const std::vector<std::vector<std::string>> cases = {
        {"Removal Style=Fade", "Thickness=6", "Point A=8,5", "Point B=50,38"},
        {"Removal Style=Fade", "Thickness=6", "Slope=0", "Point A=8,5", "Point B=50,38"},
        {"Removal Style=Displace", "Thickness=6", "Point A=8,5", "Point B=50,38"},
        {"Removal Style=Displace", "Thickness=6", "Mirror Blending=1", "Slope=0", "Point A=8,5", "Point B=50,38"},
        {"Removal Style=Displace Horizontal", "Thickness=6", "Mirror Blending=0", "Point A=8,5", "Point B=50,38"},
        {"Removal Style=Fade", "Thickness=14", "Mix with Original=40"},
    };
    for (const auto& settings : cases) {
        // Reads the second setting without a size check, so each case in the table needs at least
        // two entries.
        SCOPED_TRACE(settings.front() + " " + settings[1]);
        ExpectDepthsAgree(kFilter, settings, {}, 1);
    }
}

// Six frames whose red tells the frame (frame f: red f x 40 levels).
void WriteSixFrames(const TempFolder& temp, int width, int height)
{
    // Red runs from 0 in frame 0 to 200 in frame 5, which stays inside 8 bits and leaves 40 levels
    // between neighbouring frames.
    for (int f = 0; f < 6; ++f) {
        std::vector<float> samples;
        for (int i = 0; i < width * height; ++i) {
            samples.push_back(float(f * 40) / 255.0f);
            // Green climbs 4 levels a column, reaching 156 at column 39 of a 40-pixel row; a width
            // above 64 would go past 255.
            samples.push_back(float((i % width) * 4) / 255.0f);
            samples.push_back(0.5f);
            samples.push_back(1.0f);
        }
        char name[32];
        std::snprintf(name, sizeof name, "seq.%04d.png", f);
        // A failed ASSERT returns from this helper alone, and the calling test carries on.
        ASSERT_TRUE(WriteTestImage(temp / name, width, height, 4, OIIO::TypeDesc::UINT8, samples));
    }
}

TEST_F(KrvhostSimpleWireRemoval, FrameOffsetAgreesAcrossFarmChunks)
{
    constexpr int kW = 40, kH = 30;
    WriteSixFrames(mTemp, kW, kH);
    // The points are left at their defaults, 50% across and 25% to 75% down, which puts the wire
    // at column 20 of the 40x30 frames.
    auto render = [&](const std::string& out, const std::string& frames) {
        const RunResult run = RunKrvhost(mTemp, {"render", kFilter, mTemp / "seq.%04d.png", "-o", mTemp / out, "--frames",
                                                 frames, "--set", "Removal Style=Frame Offset", "--set", "Thickness=4",
                                                 "--set", "Slope=1", "--set", "Frames to Offset=2", "--strict",
                                                 "--quiet", "--modules", KRVHOST_BUILT_MODULES});
        EXPECT_EQ(run.mExit, 0) << frames << ": " << run.mErr;
    };
    render("whole.%04d.png", "0-5");
    // With an offset of 2, frames 1 and 2 need input frames 3 and 4, which lie outside this
    // chunk's range but are on disk.
    render("chunk.%04d.png", "0-2");
    render("chunk.%04d.png", "3-5");
    for (int f = 0; f < 6; ++f) {
        char whole[32], chunk[32];
        std::snprintf(whole, sizeof whole, "whole.%04d.png", f);
        std::snprintf(chunk, sizeof chunk, "chunk.%04d.png", f);
        const TestImage a = ReadTestImage(mTemp / whole), b = ReadTestImage(mTemp / chunk);
        // Has to hold before the fixed offsets below are used to index the pixels.
        ASSERT_EQ(a.mPixels.size(), size_t(kW * kH * 4)) << f;
        EXPECT_EQ(a.mPixels, b.mPixels) << f;
        // The band one pixel left of the wire (column 20, rows 7.5 to 22.5) shows the frame two
        // later while there is one; outside it this frame.
        const size_t band = size_t(15 * kW + 19) * 4, outside = size_t(15 * kW + 5) * 4;
        // Frame 3 is the last with a source two later: its band shows frame 5, red 200. Frames 4
        // and 5 have none, so their band is compared between the two renders but not with a fixed
        // level.
        if (f + 2 <= 5) {
            EXPECT_EQ(std::lround(a.mPixels[band] * 255.0f), (f + 2) * 40) << f;
        }
        // Column 5 is well clear of the wire, so frame 3 must keep its own red of 120 here.
        EXPECT_EQ(std::lround(a.mPixels[outside] * 255.0f), f * 40) << f;
    }
}

} // namespace
} // namespace krvhost_test
