// krvhost --mask against the built modules: a rectangle mask chosen by the pixel chooser's
// "Mask" limits "KRV Channel Blur" to the rectangle in each depth, info lists the masks, and
// malformed masks or mask numbers are usage errors that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "DepthRenders.h"
#include "JsonRead.h"

namespace krvhost_test {
namespace {

// Runs the built krvhost with masks and checks its pictures, its listing and its refusals. The
// render test makes a source, a blurred and a masked picture of one size in each depth, then
// compares them pixel by pixel inside and outside the rectangle. The size constants serve both the
// --size argument and the index arithmetic in PixelDifference, so the two stay in step. The other
// tests read exit codes and printed text, and check that a refused render leaves no file.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const std::string kRectangle = "closed 10,10 90,10 90,60 10,60";

// Gives six settings, from "Red Horizontal=20" to "Blue Vertical=20" for an amount of 20. Alpha is
// not among them.
std::vector<std::string> Blur(int amount)
{
    std::vector<std::string> settings;
    for (const char* channel : {"Red", "Green", "Blue"}) {
        for (const char* direction : {"Horizontal", "Vertical"}) {
            settings.push_back(std::string(channel) + " " + direction + "=" + std::to_string(amount));
        }
    }
    return settings;
}

// The largest level difference of a pixel's four channels, colour weighted by its alpha: the
// colour of a clear pixel means nothing.
long PixelDifference(const std::vector<long>& a, const std::vector<long>& b, int x, int y)
{
    // Levels lie row by row, four to a pixel with alpha last: pixel (2, 1) starts at (160 + 2) * 4
    // = 648.
    const std::size_t p = std::size_t(y * kWidth + x) * 4;
    long largest = std::labs(a[p + 3] - b[p + 3]);
    for (std::size_t c = 0; c < 3; ++c) {
        // Each colour is multiplied by its own picture's alpha before subtracting. Levels 200 and
        // 190 differ by 10 at alpha 255, by 1280 / 255, rounded to 5, at alpha 128, and by nothing
        // at alpha 0.
        const double difference = double(a[p + c] * a[p + 3] - b[p + c] * b[p + 3]) / 255.0;
        largest = std::max(largest, std::lround(std::fabs(difference)));
    }
    return largest;
}

TEST(MaskCli, ChooserMaskLimitsTheBlurToTheRectangleInEachDepth)
{
    const TempFolder temp;
    const std::vector<std::string> size = {"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)};
    for (const std::string depth : {"8", "16", "float"}) {
        SCOPED_TRACE(depth);
        // The reference is a render with zero blur, so it passes through the same program and
        // depth conversion as the pictures held against it.
        const std::vector<long> source = RenderLevels(temp, "Channel Blur", "", Blur(0), depth, size);
        const std::vector<long> blurred = RenderLevels(temp, "Channel Blur", "", Blur(20), depth, size);
        std::vector<std::string> chosen = Blur(20);
        // By identifier: "PixelChooser" names two rows, and "Mask" sits in the "Region" group.
        chosen.push_back("0x610021=On");
        chosen.push_back("0x610023=1");
        // "Region Blend" 0: a hard edge along the mask.
        chosen.push_back("0x61000B=0");
        std::vector<std::string> extra = size;
        extra.insert(extra.end(), {"--mask", kRectangle});
        const std::vector<long> masked = RenderLevels(temp, "Channel Blur", "", chosen, depth, extra);
        // The loops below index all three pictures with the same offsets, so a difference in size
        // has to end the test here.
        ASSERT_EQ(masked.size(), source.size());
        ASSERT_EQ(blurred.size(), source.size());

        long changedInside = 0, blurChanged = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // A pixel's width either side of the edge stays out of the comparison.
                const bool inside = x >= 11 && x < 89 && y >= 11 && y < 59;
                // Columns 9, 10, 89 and 90 and rows 9, 10, 59 and 60 border the mask's edge; a
                // pixel there is neither inside nor outside and is not compared.
                const bool outside = x < 9 || x >= 91 || y < 9 || y >= 61;
                if (inside) {
                    EXPECT_LE(PixelDifference(masked, blurred, x, y), 1) << x << "," << y;
                    changedInside = std::max(changedInside, PixelDifference(masked, source, x, y));
                }
                if (outside) {
                    EXPECT_LE(PixelDifference(masked, source, x, y), 1) << x << "," << y;
                    // Measured on the unmasked blur: the masked picture should equal the source
                    // out here, which proves something only if the blur would have changed these
                    // pixels.
                    blurChanged = std::max(blurChanged, PixelDifference(blurred, source, x, y));
                }
            }
        }
        // The blur changes both regions, so both comparisons mean something.
        EXPECT_GT(changedInside, 10);
        EXPECT_GT(blurChanged, 10);
    }
}

TEST(MaskCli, InfoListsTheMasks)
{
    const TempFolder temp;
    const std::vector<std::string> common = {"info", "Channel Blur", "--mask", kRectangle, "--mask",
                                             "open 0,0:0,0:10,0 50,20", "--modules", KRVHOST_BUILT_MODULES};
    const RunResult text = RunKrvhost(temp, common);
    ASSERT_EQ(text.mExit, 0) << text.mErr;
    // Masks are numbered from 1 in the order given, and the text shows vertex positions alone: the
    // handles of the second mask's first vertex, 0,0 and 10,0, do not appear in its line.
    EXPECT_NE(text.mOut.find("mask 1  closed, 4 vertices: 10,10 90,10 90,60 10,60"), std::string::npos) << text.mOut;
    EXPECT_NE(text.mOut.find("mask 2  open, 2 vertices: 0,0 50,20"), std::string::npos) << text.mOut;

    std::vector<std::string> json = common;
    json.push_back("--json");
    const RunResult run = RunKrvhost(temp, json);
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const std::optional<JsonValue> document = ParseJson(run.mOut);
    ASSERT_TRUE(document.has_value()) << run.mOut;
    // The list is accepted either inside "result" or at the top level of the document.
    const JsonValue& masks = (*document)["result"].Has("masks") ? (*document)["result"]["masks"] : (*document)["masks"];
    ASSERT_EQ(masks.mArray.size(), 2u) << run.mOut;
    EXPECT_EQ(masks.mArray[0]["number"].mNumber, 1);
    EXPECT_FALSE(masks.mArray[0]["open"].mBool);
    EXPECT_EQ(masks.mArray[0]["vertices"].mNumber, 4);
    EXPECT_TRUE(masks.mArray[1]["open"].mBool);
}

TEST(MaskCli, MalformedMasksAreUsageErrorsWithoutOutput)
{
    const TempFolder temp;
    // Covers an empty mask, an unknown kind, missing vertices, an odd count of coordinates, values
    // that are not finite or are too large, and incomplete or unreadable handles.
    const std::vector<std::string> bad = {"",
                                          "square 1,2",
                                          "closed",
                                          "closed 1,2,3",
                                          "closed 1,nan",
                                          "closed inf,0",
                                          "closed 1e9,0",
                                          "open 1,2:3,4",
                                          "open 1,2:3,4:5",
                                          "open 32000,0:1000,0:0,0",
                                          "closed 1,2:a,b:c,d"};
    for (const std::string& mask : bad) {
        SCOPED_TRACE(mask);
        const std::string out = temp / "bad.png";
        const RunResult run = RunKrvhost(temp, {"render", "Channel Blur", "-o", out, "--size", "32x24", "--mask", mask,
                                                "--modules", KRVHOST_BUILT_MODULES});
        EXPECT_EQ(run.mExit, 2);
        // Exit code 2 alone could come from another argument, so the message must also name
        // --mask.
        EXPECT_NE(run.mErr.find("--mask"), std::string::npos) << run.mErr;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A mask number beyond the masks given.
    const std::string out = temp / "none.png";
    // The mask itself is well formed here; the fault is that the chooser asks for mask 2 when one
    // was given, so the message names the number instead of the option.
    const RunResult run = RunKrvhost(temp, {"render", "Channel Blur", "-o", out, "--size", "32x24", "--mask", kRectangle,
                                            "--set", "0x610023=2", "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(run.mExit, 2);
    EXPECT_NE(run.mErr.find("no mask 2"), std::string::npos) << run.mErr;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace krvhost_test
