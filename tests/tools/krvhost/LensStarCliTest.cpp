// "KRV Lens Star" through the built krvhost: the parameters `info` lists row by row, and renders
// of a dark picture with a few stars in the three depths (at the defaults, upright with a
// rainbow, without the hard match and the original), the integer depths within one 8-bit level
// of float.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// A dim blue ground in 8-bit levels with five white and two pale stars.
std::vector<float> StarField()
{
    std::vector<float> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Since 7 and 97 share no factor, the white stars in a row would be 97 columns apart,
            // so a row of 64 holds at most one. For example x = 4, y = 42 gives 28 + 462 = 490,
            // and 490 % 97 is 5.
            const bool white = (x * 7 + y * 11) % 97 == 5 && x > 3 && y > 3;
            const bool pale = (x == 20 && y == 30) || (x == 50 && y == 12);
            // Whole 8-bit levels over 255, so the uint8 PNG holds the picture without rounding and
            // the test can compare renders with these same values. Blue runs from 40 to 48 in
            // steps over nine columns.
            const float ground[3] = {12 / 255.0f, 15 / 255.0f, float(40 + x % 9) / 255.0f};
            for (int c = 0; c < 3; ++c) pixels.push_back(white ? 1.0f : pale ? 230 / 255.0f : ground[c]);
            pixels.push_back(1.0f);
        }
    return pixels;
}

// Renders each case at 8, 16 and float depth and holds the float result as the reference for the
// other two. It also checks that the filter did something, since three untouched copies would
// agree as well.
TEST(KrvhostLensStar, EachDepthDrawsAlike)
{
    TempFolder temp;
    const std::vector<float> picture = StarField();
    ASSERT_TRUE(WriteTestImage(temp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, picture));
    const std::vector<std::vector<std::string>> cases = {
        {"Star Angle=30"},
        {"Star Angle=0", "Rainbow=60", "Rainbow Loops=3"},
        {"Hard Match=off", "Add Original=0", "Match Tolerance=40"},
    };
    std::vector<long> previous;
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.front());
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(temp, "KRV Lens Star", temp / "in.png", settings, depth));
            // The loops below index the renders by positions in picture, so a render of another
            // size has to end the test here.
            ASSERT_EQ(renders.back().size(), picture.size()) << depth;
        }
        long largest = 0, changed = 0;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
            // Counts channel values, not pixels: a pixel whose red, green and blue all change adds
            // 3.
            changed += renders[2][i] != std::lround(picture[i] * 255.0f);
        }
        EXPECT_LE(largest, 1);
        EXPECT_GT(changed, 100) << "the rays change the picture";
        // Compares with the case just before. In the first case previous is still empty, so the
        // check holds for any render with pixels.
        EXPECT_NE(renders[2], previous);
        previous = renders[2];
    }
}

TEST(KrvhostLensStar, InfoListsTheRowsAsPublished)
{
    TempFolder temp;
    const std::vector<double> none;
    JsonValue params;
    // A row gives index, identifier, name, kind, valid range, slider range, default, precision and
    // popup items. Rainbow Loops, for instance, accepts 0 to 100 while its slider spans 0 to 10.
    // Rows without a number to format carry precision -1.
    ExpectInfoRows(
        temp, "KRV Lens Star", "KRV Lens Star", 84,
        {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
         {3, 1, "Color to Match", "color", none, none, {255, 255, 255, 255}, -1, {}},
         {4, 2, "Match Tolerance", "slider", {0, 200}, {0, 100}, {10}, 1, {}},
         {5, 3, "Hard Match", "checkbox", none, none, {1}, -1, {}},
         {6, 4, "Star Length", "slider", {0, 1000}, {0, 100}, {30}, 1, {}},
         {7, 5, "Star Angle", "angle", none, none, {30}, -1, {}},
         {8, 6, "Star Brightness", "slider", {0, 2000}, {0, 100}, {100}, 1, {}},
         {9, 7, "Star Color", "color", none, none, {0, 179, 212, 255}, -1, {}},
         {10, 8, "Colorize", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
         {11, 9, "Rainbow", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
         {12, 10, "Rainbow Loops", "slider", {0, 100}, {0, 10}, {1}, 2, {}},
         {13, 11, "Rainbow Phase", "angle", none, none, {0}, -1, {}},
         {14, 12, "Add Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
         {15, 0x840027, "Apply Mode", "popup", none, none, {1}, -1,
          kApplyModeItems},
         {16, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}}},
        &params);
    // The table ends at index 16, and these four checks pin the ends of the two blocks after it:
    // 17 to 53 is 37 rows and 54 to 83 is 30, which with the first 17 makes 84.
    EXPECT_EQ(params.mArray[17]["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray[53]["id"].mNumber, double(0x400829));
    EXPECT_EQ(params.mArray[54]["id"].mNumber, double(0x610021));
    EXPECT_EQ(params.mArray[83]["id"].mNumber, double(0x61001C));
}

} // namespace
} // namespace krvhost_test
