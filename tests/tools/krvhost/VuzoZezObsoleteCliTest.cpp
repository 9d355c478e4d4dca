// The obsolete "KRV Vuzo Zez" (302) through the built krvhost: the parameters `info` lists row
// by row under the older identifiers, the display name reaching the current filter and the
// identifier the twin, its mark in `list`, the brush keyed in the three depths, and a sheet of
// its cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// Runs krvhost on the obsolete filter and judges it by exit code, printed text and written images.
// The tests ask for it as 302, because its display name is shared with the current filter and
// leads there. Three of them render mTemp / "in.png" with a brush keyed from 0s to 1s and look at
// 1s, when the whole stroke has been travelled; the other checks the listed parameters. gtest
// builds a new fixture object for each test, so none relies on another's output.
class KrvhostVuzoZezObsolete : public KrvhostDistortFixture {};

// An entry with '@' is a key at that time, and one without is a constant setting; WorkersAgree
// picks the command-line option by that character. The brush goes from 8 to 49 across while its
// second coordinate stays at 21.
const std::vector<std::string> kBrushAcross = {"Brush Position (Must Animate)@0s=8,21",
                                               "Brush Position (Must Animate)@1s=49,21", "Stroke Width=25"};

TEST_F(KrvhostVuzoZezObsolete, InfoListsTheRowsUnderTheOlderIdentifiers)
{
    const std::vector<double> none;
    // The first column is the row's place in the listing and the second its identifier, and the
    // two run independently: place 13 holds 0x84001B. Popup defaults count from one, so {1} for
    // "Paint Action" means "Plain". Rows other than sliders carry -1 after the default.
    const std::vector<InfoRow> rows = {
        {2, 1, "Brush Position (Must Animate)", "point", none, none, {50, 50}, -1, {}},
        {3, 2, "Stroke Width", "slider", {0, 1024}, {0, 25}, {4}, 2, {}},
        {4, 3, "Density", "slider", {0, 200}, {2, 100}, {25}, 2, {}},
        {5, 4, "Time Span (secs)", "slider", {0, 3000}, {0, 20}, {0}, 2, {}},
        {6, 5, "Reflection Amount", "slider", {0, 200}, {0, 150}, {100}, 2, {}},
        {7, 6, "Blob Influence", "slider", {0, 1}, {0, 1}, {1}, 2, {}},
        {8, 0x870008, "Paint Style", "group start", none, none, {}, -1, {}},
        {9, 7, "Paint Action", "popup", none, none, {1}, -1, {"Plain", "Wobbly"}, true},
        {10, 8, "Wobble Width", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {11, 9, "Wobble Height", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {12, 10, "Wobble Speed", "angle", none, none, {360}, -1, {}},
        {13, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 0, {}},
        {14, 0x87000D, "", "group end", none, none, {}, -1, {}},
        {15, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {16, 0x840014, "Apply PixelChooser", "group start", none, none, {}, -1, {}},
        {17, 0x840016, "Mask Result", "checkbox", none, none, {1}, -1, {}},
        {18, 0x840017, "Clip Height", "checkbox", none, none, {1}, -1, {}},
        {19, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    // The filter is looked up by 302, yet the name expected back is the shared display name. The
    // list spells out places 2 to 19 of the 87 rows.
    ExpectInfoRows(mTemp, "302", "KRV Vuzo Zez", 87, rows, nullptr, true, 30);
    const RunResult run = RunKrvhost(mTemp, {"info", "302", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // This flag word and the one expected below differ in the single bit 0x200000, which tells
    // which of the two filters answered.
    EXPECT_NE(run.mOut.find("out flags 0x4208016"), std::string::npos) << run.mOut.substr(0, 200);
    // The display name reaches the current filter.
    const RunResult current = RunKrvhost(mTemp, {"info", "KRV Vuzo Zez", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(current.mExit, 0) << current.mErr;
    EXPECT_NE(current.mOut.find("out flags 0x4008016"), std::string::npos) << current.mOut.substr(0, 200);
    const RunResult list = RunKrvhost(mTemp, {"list", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(list.mExit, 0) << list.mErr;
    EXPECT_NE(list.mOut.find("(obsolete twin of 200)"), std::string::npos) << list.mOut;
}

TEST_F(KrvhostVuzoZezObsolete, EachDepthPaintsAlike)
{
    // Both renders use the same picture, keys, time and shot, so a difference between them comes
    // from the filter chosen.
    const std::vector<long> levels = ExpectDepthsAgree("302", kBrushAcross, {"--time", "1s", "--shot", "1-48"});
    // The name renders the current filter, which paints otherwise.
    const std::vector<long> current =
        RenderLevels(mTemp, "KRV Vuzo Zez", mTemp / "in.png", kBrushAcross, "float", {"--time", "1s", "--shot", "1-48"});
    EXPECT_NE(levels, current);
}

// One worker and sixteen paint the same image in every depth, plain and wobbly. The twin has no
// "Noise" control: its light noise stays at the description's default.
TEST_F(KrvhostVuzoZezObsolete, WorkersAgree)
{
    for (const char* depth : {"8", "16", "float"}) {
        for (const char* action : {"Paint Action=Plain", "Paint Action=Wobbly"}) {
            // Holds the one-worker render at 0 and the sixteen-worker render at 1, following the
            // order of the loop below.
            std::vector<std::vector<float>> renders;
            for (const char* threads : {"1", "16"}) {
                // The name varies only with the worker count, so later depths and actions
                // overwrite the file; the pixels are read into memory before that happens.
                const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
                // Float samples in an EXR keep small differences between the renders that rounding
                // to 8 bits on output could hide.
                std::vector<std::string> args = {"render", "302", mTemp / "in.png", "-o", out, "--depth", depth,
                                                 "--out-type", "float", "--strict", "--time", "1s", "--shot", "1-48",
                                                 "--threads", threads, "--set", action, "--modules",
                                                 KRVHOST_BUILT_MODULES};
                for (const std::string& setting : kBrushAcross)
                    args.insert(args.end(), {setting.find('@') == std::string::npos ? "--set" : "--key", setting});
                const RunResult run = RunKrvhost(mTemp, args);
                ASSERT_EQ(run.mExit, 0) << run.mErr;
                renders.push_back(ReadTestImage(out).mPixels);
            }
            // Two empty images would compare equal below.
            ASSERT_FALSE(renders[0].empty());
            EXPECT_EQ(renders[0], renders[1]) << depth << " " << action;
            long painted = 0;
            // Alpha is every fourth sample, at 3, 7, 11 and so on. Counting the pixels above zero
            // rules out two renders that agree only because both are blank.
            for (std::size_t i = 3; i < renders[0].size(); i += 4) painted += renders[0][i] > 0.0f;
            EXPECT_GT(painted, 0) << depth << " " << action << ": the brush paints";
        }
    }
}

TEST_F(KrvhostVuzoZezObsolete, SheetOfStrokeWidths)
{
    const std::string cells = mTemp / "cells.sheet";
    {
        // The inner block closes the stream, and so flushes the cells to disk, before krvhost
        // reads them.
        std::ofstream file(cells);
        file << "--time 1s\n--shot 1-48\n";
        for (const char* width : {"2", "25"}) {
            // A cell is a label, a bar and settings parted by semicolons. Keys use the same '@'
            // form here, with no separate option for them.
            file << "Width " << width << " | Brush Position (Must Animate)@0s=8,21; "
                 << "Brush Position (Must Animate)@1s=49,21; Stroke Width=" << width << "\n";
        }
    }
    const std::string out = mTemp / "sheet.png";
    const RunResult run = RunKrvhost(mTemp, {"sheet", "302", mTemp / "in.png", "--cells", cells, "-o", out, "--depth",
                                             "all", "--cell-size", "57x43", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const TestImage sheet = ReadTestImage(out);
    // The sheet must exceed one 57x43 cell in both directions; its exact layout is left open.
    EXPECT_GT(sheet.mWidth, 57);
    EXPECT_GT(sheet.mHeight, 43);
}

} // namespace
} // namespace krvhost_test
