// "KRV Zidarara" through the built krvhost: the rows `info` lists, the whole enlarged result
// written with --whole-result and the layer's place recorded in each format that can hold it,
// and the three depths agreeing on it in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

class KrvhostZidarara : public ::testing::Test {
protected:
    static constexpr int kWidth = 23, kHeight = 17;

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
    }

    RunResult Render(const std::string& out, const std::vector<std::string>& extra)
    {
        std::vector<std::string> args = {"render", "KRV Zidarara", mTemp / "in.png", "-o", out, "--strict",
                                         "--set", "Lock Expand=on", "--set", "Expand Right=50",
                                         "--modules", KRVHOST_BUILT_MODULES};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunKrvhost(mTemp, args);
    }

    TempFolder mTemp;
    std::vector<float> mPicture = RampPicture(kWidth, kHeight, 3);
};

TEST_F(KrvhostZidarara, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> tiles = {"Repeat",        "Checker Flip H", "Checker Flip V", "Unfold",
                                            "Checker 180",   "Checker Flip 45", "Checker 90 CW", "Checker 90 CCW",
                                            "Rosette",       "Random",          "None"};
    // Under After Effects, which enlarges outputs, "Mode" starts at "Expand".
    ExpectInfoRows(mTemp, "KRV Zidarara", "KRV Zidarara", 15,
                   {{2, 0x7A003D, "Mode", "popup", none, none, {1}, -1, {"Expand", "Crop and Fill"}, true},
                    {3, 1, "Expand Right", "slider", {0, 2000}, {0, 400}, {0}, 0, {}},
                    {4, 2, "Expand Left", "slider", {0, 2000}, {0, 400}, {0}, 0, {}},
                    {5, 3, "Expand Down", "slider", {0, 2000}, {0, 400}, {0}, 0, {}},
                    {6, 4, "Expand Up", "slider", {0, 2000}, {0, 400}, {0}, 0, {}},
                    {7, 0x7A0039, "Lock Expand", "checkbox", none, none, {0}, -1, {}, true},
                    {8, 5, "Tile Type", "popup", none, none, {1}, -1, tiles, true},
                    {9, 0x7A003C, "Seed", "slider", {0, 2000}, {0, 400}, {0}, 0, {}},
                    {10, 6, "Blend Borders", "slider", {0, 1}, {0, 1}, {0}, 2, {}},
                    {11, 0x7A003E, "Tile Top-Left", "point", none, none, {25, 25}, -1, {}},
                    {12, 0x7A0040, "Tile Bot-Right", "point", none, none, {75, 75}, -1, {}},
                    {13, 0x7A0043, "Offset", "point", none, none, {50, 50}, -1, {}},
                    {14, 0x7A0045, "Hard Edges", "checkbox", none, none, {0}, -1, {}}});
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Zidarara", "--json", "--modules", KRVHOST_BUILT_MODULES});
    const JsonValue params = Document(run)["result"]["params"];
    ASSERT_EQ(params.mArray.size(), 15u);
    EXPECT_TRUE(HasInfoFlag(params.mArray[9], "cannot-interpolate")) << "Seed";
    // The output flag of an effect that enlarges its output.
    EXPECT_TRUE(std::stoul(Document(run)["result"]["out_flags"].mString, nullptr, 16) & 0x200);
}

// The layer's place as each format records it, and the whole result's pixels: "Repeat" puts the
// layer itself at the place and again one layer to the right (its clear pixels as 0 throughout).
TEST_F(KrvhostZidarara, WholeResultRecordsTheLayersPlaceInEachFormat)
{
    const int width = kWidth + 100, height = kHeight + 100;
    for (const char* format : {"png", "tif", "exr"}) {
        SCOPED_TRACE(format);
        const std::string out = mTemp / (std::string("whole.") + format);
        const RunResult run = Render(out, {"--whole-result"});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const ImagePlacement place = ReadImagePlacement(out);
        ASSERT_TRUE(place.mRead);
        EXPECT_EQ(place.mWidth, width);
        EXPECT_EQ(place.mHeight, height);
        const bool exr = std::string(format) == "exr";
        if (exr) {
            EXPECT_EQ(place.mX, -50);
            EXPECT_EQ(place.mY, -50);
            EXPECT_EQ(place.mFullX, 0);
            EXPECT_EQ(place.mFullY, 0);
            EXPECT_EQ(place.mFullWidth, kWidth);
            EXPECT_EQ(place.mFullHeight, kHeight);
        } else {
            EXPECT_EQ(place.mDescription, "krvhost:layer-origin=50,50");
        }
        const TestImage image = ReadTestImage(out);
        ASSERT_EQ(image.mPixels.size(), std::size_t(width) * height * 4);
        for (int shift : {0, kWidth}) {
            double largest = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const float* in = &mPicture[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
                    const float* got = &image.mPixels[(std::size_t(y + 50) * width + std::size_t(x + 50 + shift)) * 4];
                    // OpenEXR stores colour premultiplied; a clear pixel reads as all channels 0,
                    // whatever colour the picture keeps under it.
                    const float k = exr || in[3] == 0.0f ? in[3] : 1.0f;
                    for (int c = 0; c < 4; ++c) largest = std::max(largest, double(std::fabs(got[c] - in[c] * (c == 3 ? 1 : k))));
                }
            }
            EXPECT_LE(largest, 1e-3) << "shift " << shift;
        }
    }
}

TEST_F(KrvhostZidarara, WithoutTheOptionTheOutputKeepsTheLayersSizeAndNoEntry)
{
    const std::string out = mTemp / "layer.png";
    ASSERT_EQ(Render(out, {}).mExit, 0);
    const ImagePlacement place = ReadImagePlacement(out);
    ASSERT_TRUE(place.mRead);
    EXPECT_EQ(place.mWidth, kWidth);
    EXPECT_EQ(place.mHeight, kHeight);
    EXPECT_EQ(place.mDescription, "");
}

TEST_F(KrvhostZidarara, AFormatThatCannotRecordThePlaceRefusesTheOption)
{
    for (const char* out : {"whole.jpg", "whole.dpx"}) {
        const RunResult run = Render(mTemp / out, {"--whole-result"});
        EXPECT_EQ(run.mExit, 2) << out;
        EXPECT_NE(run.mErr.find("--whole-result"), std::string::npos) << run.mErr;
    }
}

// The largest difference of two renders' levels, alpha everywhere and straight colour where alpha
// is at least a quarter: a resampled colour under less alpha carries the integer depths'
// rounding of the premultiplied sum magnified by the division. Infinite when the sizes differ.
long LargestLevelDifference(const std::vector<long>& a, const std::vector<long>& b)
{
    if (a.size() != b.size()) return LONG_MAX;
    long largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t alpha = i - i % 4 + 3;
        if (i != alpha && std::min(a[alpha], b[alpha]) < 64) continue;
        largest = std::max(largest, std::labs(a[i] - b[i]));
    }
    return largest;
}

// Expanded copies are exact in every depth; the crop's resampled tiles agree within a level.
TEST_F(KrvhostZidarara, EachDepthTilesTheWholeResultAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Lock Expand=on", "Expand Right=200", "Tile Type=Unfold"},
        {"Mode=Crop and Fill", "Tile Type=Checker 90 CW", "Tile Top-Left=6,4", "Tile Bot-Right=17.5,12.5"},
    };
    const std::size_t sizes[] = {std::size_t(kWidth + 400) * (kHeight + 400) * 4, std::size_t(kWidth) * kHeight * 4};
    const long tolerances[] = {0, 1};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(cases[k].back());
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, "KRV Zidarara", mTemp / "in.png", cases[k], depth, {"--whole-result"}));
            ASSERT_EQ(renders.back().size(), sizes[k]) << depth;
        }
        for (int k2 : {0, 1}) {
            EXPECT_LE(LargestLevelDifference(renders[std::size_t(k2)], renders[2]), tolerances[k]) << (k2 ? "16-bit" : "8-bit");
        }
        long opaque = 0;
        for (std::size_t i = 3; i < renders[2].size(); i += 4) opaque += renders[2][i] > 0;
        EXPECT_GT(opaque, long(renders[2].size() / 8)) << "tiles fill the result";
    }
}

// A sheet cell made with the option holds the whole result: the enlarged, tiled output scaled
// down differs from the layer-sized one.
TEST_F(KrvhostZidarara, SheetCellsShowTheWholeResult)
{
    const std::string cells = mTemp / "cells.sheet";
    {
        std::ofstream file(cells);
        file << "Expand | Lock Expand=on; Expand Right=100; Tile Type=Unfold\n";
    }
    std::vector<TestImage> sheets;
    for (bool whole : {false, true}) {
        const std::string out = mTemp / (whole ? "whole_sheet.png" : "layer_sheet.png");
        std::vector<std::string> args = {"sheet", "KRV Zidarara", mTemp / "in.png", "--cells", cells, "-o", out,
                                         "--cell-size", "64x48", "--modules", KRVHOST_BUILT_MODULES};
        if (whole) args.push_back("--whole-result");
        const RunResult run = RunKrvhost(mTemp, args);
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        sheets.push_back(ReadTestImage(out));
    }
    ASSERT_EQ(sheets[0].mPixels.size(), sheets[1].mPixels.size());
    EXPECT_NE(sheets[0].mPixels, sheets[1].mPixels);
}

} // namespace
} // namespace krvhost_test
