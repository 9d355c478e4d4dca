// "KRV Fractal" through the built krvhost: the parameters `info` lists row by row, and each
// type at its defaults (and a softened built-in and a sampled palette) in the three depths,
// the integer ones within one 8-bit level of float: the escape counts are the same in every
// build, only the colour table's type differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Runs the built tool twice over: one test renders the same settings in three depths and compares
// them sample by sample with the float render, the other reads the parameter list that `info`
// prints. The fixture supplies the working folder mTemp and the source levels mPicture, which give
// the expected render size and show how much the effect has changed. The rows test goes through
// ExpectInfoRows first, then looks up single rows by position in the list which that helper hands
// back.
class KrvhostFractal : public KrvhostDistortFixture {};

TEST_F(KrvhostFractal, EachDepthDrawsTheSameFractal)
{
    // Settings left out keep their defaults, so the first six cases differ in "Type" alone, and
    // "Type=Mandelbrot" restates the default (popup choice 1 in the rows test).
    const std::vector<std::vector<std::string>> cases = {
        {"Type=Mandelbrot"},
        {"Type=Mandelbrot 4"},
        {"Type=Julia"},
        {"Type=Julia 4"},
        {"Type=Barnsley J1"},
        {"Type=Lambda"},
        {"Soften Colors=Rotation and Borders", "Rotate Palette=10.5", "Color Palette=Prism"},
        {"Color Palette=Loop ABA", "Soften Colors=Palette Rotation", "Sample A=5,5", "Sample B=50,40"},
    };
    for (const auto& settings : cases) {
        // Names the first two settings only: the last case shows up in a failure without its two
        // sample points.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        std::vector<std::vector<long>> renders;
        // The order matters below: renders[0] and renders[1] are the integer depths, renders[2] is
        // the float reference.
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, "KRV Fractal", mTemp / "in.png", settings, depth));
            // Stops the test on a short or failed render, because the loop below uses one index
            // for all three renders and the picture.
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        long largest = 0, changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) {
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
            // The source is rounded to the same 0 to 255 levels as the renders before comparing:
            // 0.5 becomes 127.5 and so 128.
            changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        }
        // The bound holds for the worst sample, not the average: 127 against 128 passes, 126
        // against 128 fails.
        EXPECT_LE(largest, 1);
        // Without this, three renders that merely copied the source would agree perfectly and
        // pass. Of 4000 samples at least 1001 must differ.
        EXPECT_GT(changed, long(mPicture.size() / 4)) << "the fractal covers the picture";
    }
}

TEST_F(KrvhostFractal, InfoListsTheRowsAsPublished)
{
    // Stands in the two range columns of rows that have no range, such as popups, points and
    // checkboxes.
    const std::vector<double> none;
    JsonValue params;
    // The host keeps sliders in 16.16 fixed point: 0.001 becomes 65/65536, 0.1 6553/65536.
    ExpectInfoRows(mTemp, "KRV Fractal", "KRV Fractal", 85,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Type", "popup", none, none, {1}, -1,
                     {"Mandelbrot", "Mandelbrot 4", "Julia", "Julia 4", "Barnsley J1", "Lambda"}, true},
                    {4, 2, "Center", "point", none, none, {50, 50}, -1, {}},
                    {5, 3, "Zoom %", "slider", {-500, 1000}, {-500, 1000}, {0}, 1, {}},
                    {6, 4, "Aspect Ratio (W:H)", "slider", {65.0 / 65536, 32767}, {6553.0 / 65536, 10}, {1}, 2, {}},
                    {7, 5, "Seed A", "slider", {-32767, 32767}, {-1, 1}, {0}, 3, {}},
                    {8, 6, "Seed B", "slider", {-32767, 32767}, {-1, 1}, {0}, 3, {}},
                    {9, 7, "Detail", "slider", {1, 32767}, {1, 256}, {50}, 0, {}},
                    {10, 8, "Color Palette", "popup", none, none, {1}, -1,
                     {"Wild", "Earth", "Cool Spectrum", "Prism", "Grayscale", "Silver", "Clouds", "ICE", "Loop AB",
                      "Loop BA", "Loop ABA", "Loop BAB"},
                     true},
                    {11, 9, "Rotate Palette", "slider", {0, 32767}, {0, 255}, {0}, 1, {}},
                    {12, 0x7A00AA, "Soften Colors", "popup", none, none, {1}, -1,
                     {"Off", "Palette Rotation", "Rotation and Borders"}},
                    {13, 0x7A0074, "Sample A", "point", none, none, {25, 50}, -1, {}},
                    {14, 0x7A0076, "Sample B", "point", none, none, {75, 50}, -1, {}},
                    {15, 0x840027, "Apply Mode", "popup", none, none, {1}, -1,
                     kApplyModeItems},
                    {16, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                    {17, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}},
                   &params);
    // The chooser's variant with "Distance to Effect Center", and its "Blur Matte" in this
    // filter's range.
    const JsonValue& shape = params.mArray.at(61);
    // The row is found by position, so the name is checked as well: a row added further up would
    // otherwise have the item checks read some other popup.
    EXPECT_EQ(shape["name"].mString, "Shape");
    // Must hold before item 10, the eleventh and last, is read.
    ASSERT_EQ(shape["items"].mArray.size(), 11u);
    EXPECT_EQ(shape["items"].mArray[10].mString, "Distance to Effect Center");
    const JsonValue& blurMatte = params.mArray.at(80);
    EXPECT_EQ(blurMatte["name"].mString, "Blur Matte");
    // Element 1 is the upper end of a range: values up to 1000 are valid while the slider stops at
    // 50.
    EXPECT_EQ(blurMatte["valid"].mArray.at(1).mNumber, 1000);
    EXPECT_EQ(blurMatte["slider"].mArray.at(1).mNumber, 50);
    EXPECT_EQ(blurMatte["default"].mNumber, 5);
}

} // namespace
} // namespace krvhost_test
