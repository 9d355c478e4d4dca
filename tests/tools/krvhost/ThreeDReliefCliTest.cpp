// "KRV 3D Relief" through the built krvhost: the parameters `info` lists row by row, and renders
// of the built-in picture in the three depths at the defaults, with a white "Spotlight A" and with
// "Cutoff Below" 40: the integer depths within two 8-bit levels of float, but for under 1 % of
// the pixels, where a level's rounding moves a face, focus or cutoff decision. The 8-bit
// build's luminance is truncated to a level, which moves the cutoff's edge along a ramp by a
// pixel: the cutoff is looked at unsoftened, so the shifted edge stays one pixel wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "ImageFiles.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Renders the built-in picture with the relief filter and compares the results as whole 8-bit
// levels. BuiltInLevels does one complete run: it builds the command line, starts the tool, reads
// the written PNG back and rounds the samples. The depth test calls it for each depth and once
// more for an untouched picture to compare against. The listing test starts no render and checks
// only the parameter table and the names of the entries ahead of it.
class KrvhostThreeDRelief : public ::testing::Test {
protected:
    // The built-in picture at 160 x 120, in 8-bit levels.
    std::vector<long> BuiltInLevels(const std::vector<std::string>& settings, const std::string& depth)
    {
        // The name depends on the depth alone, so a second render in the same depth overwrites the
        // first. That works because the levels are read into memory before the method returns.
        const std::string out = mTemp / ("relief_" + depth + ".png");
        // The output is 8-bit whatever the render depth, which puts all three depths on one scale
        // for the comparison.
        std::vector<std::string> args = {"render", "KRV 3D Relief", "-o", out, "--depth", depth, "--size", "160x120",
                                         "--out-type", "uint8", "--strict", "--modules", KRVHOST_BUILT_MODULES};
        for (const std::string& setting : settings) {
            args.push_back("--set");
            args.push_back(setting);
        }
        const RunResult run = RunKrvhost(mTemp, args);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a vector. After a failed run the method carries on, and the caller's size checks stop
        // the test.
        EXPECT_EQ(run.mExit, 0) << depth << ": " << run.mErr;
        std::vector<long> levels;
        // Rounding recovers the stored level: 128 is read as about 0.50196, and times 255 that may
        // land just below 128, which a plain cast would turn into 127.
        for (float v : ReadTestImage(out).mPixels) levels.push_back(std::lround(v * 255.0f));
        return levels;
    }

    // GoogleTest builds a new fixture object for each test, so no test finds another test's
    // renders here.
    TempFolder mTemp;
};

TEST_F(KrvhostThreeDRelief, EachDepthLightsAlike)
{
    // The empty list renders with the defaults. The last case switches off "Soften Alpha", whose
    // listed default of 2 is "One Pass".
    const std::vector<std::vector<std::string>> cases = {
        {}, {"Spotlight A Color=255,255,255", "Spotlight A=80,60"}, {"Cutoff Below=40", "Soften Alpha=Off"}};
    for (const auto& settings : cases) {
        // The defaults case has no first element, so front() may be called only on a list that is
        // not empty.
        SCOPED_TRACE(settings.empty() ? "defaults" : settings.front());
        // Filled in the order 8-bit, 16-bit, float; the indices 0, 1 and 2 below rely on that
        // order.
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"})
            renders.push_back(BuiltInLevels(settings, depth));
        const std::size_t n = renders[2].size();
        // 160 x 120 pixels with four channels make 76800 samples. Stopping here keeps a failed
        // render from passing the loops below with nothing to compare.
        ASSERT_EQ(n, std::size_t(160 * 120 * 4));
        long changed = 0;
        for (int k : {0, 1}) {
            long apart = 0;
            // Both renders are indexed with the same p + c, so their lengths must match before the
            // loop starts.
            ASSERT_EQ(renders[std::size_t(k)].size(), n);
            // Steps by whole pixels and keeps the largest channel difference, so a pixel counts
            // once however many channels differ. Differences of 0, 3, 1 and 5 give a worst of 5
            // and add one.
            for (std::size_t p = 0; p < n; p += 4) {
                long worst = 0;
                for (std::size_t c = 0; c < 4; ++c)
                    worst = std::max(worst, std::labs(renders[std::size_t(k)][p + c] - renders[2][p + c]));
                // The comparison adds 0 or 1; a difference of exactly two levels still counts as
                // agreement.
                apart += worst > 2;
            }
            // n / 4 is 19200 pixels and a hundredth of that is 192, so 192 differing pixels pass
            // and 193 fail.
            EXPECT_LE(apart, long((n / 4) / 100)) << (k == 0 ? "8-bit" : "16-bit") << " pixels more than two levels apart";
        }
        // Fully mixed back, the filter hands out its input, which gives the plain picture through
        // the same run, file format and rounding. Differences counted below therefore come from
        // the relief and not from reading or writing.
        const std::vector<long> picture = BuiltInLevels({"Mix with Original=100"}, "float");
        for (std::size_t i = 0; i < n; ++i) changed += renders[2][i] != picture[i];
        // This counts samples, not pixels: more than 38400 of the 76800 must differ, alpha samples
        // included.
        EXPECT_GT(changed, long(n / 2)) << "the relief replaces the picture";
    }
}

TEST_F(KrvhostThreeDRelief, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Both spotlights share this list; their default of 3, counted from 1, is "Normal".
    const std::vector<std::string> focus = {"Hard Edge", "Broad", "Normal", "Narrow", "Laser", "Manual"};
    const std::vector<std::string> modes = kApplyModeItems;
    // These rows start at 8, after the comparison controls checked at the end. The second number
    // does not follow the order of the list: "Alpha Premultiply" carries 20 between rows with 2
    // and 3.
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 1, "Bevel Width", "slider", {0, 1000}, {0, 50}, {5}, 2, {}},
        {10, 0x7A0060, "Blur Type", "popup", none, none, {2}, -1, {"Box", "Box Smooth", "Pyramid", "Pyramid Smooth", "None"}, true},
        {11, 2, "Height From", "popup", none, none, {2}, -1, {"Alpha", "Luminance", "Red", "Green", "Blue"}},
        {12, 20, "Alpha Premultiply", "checkbox", none, none, {0}, -1, {}},
        {13, 3, "Scale Height", "slider", {-1000, 1000}, {0, 100}, {50}, 1, {}},
        {14, 4, "Spotlight A", "point", none, none, {75, 25}, -1, {}},
        {15, 5, "Spotlight A Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
        {16, 0x7A004C, "Spotlight A Intensity", "slider", {0, 2000}, {0, 300}, {100}, 1, {}},
        {17, 6, "Spotlight A Focus", "popup", none, none, {3}, -1, focus},
        {18, 0x7A0066, "Spotlight A Manual Focus", "slider", {1, 500}, {1, 500}, {100}, 1, {}},
        {19, 7, "Spotlight A Size", "slider", {0, 1000}, {0, 100}, {10}, 1, {}},
        {20, 8, "Spotlight B", "point", none, none, {25, 75}, -1, {}},
        {21, 9, "Spotlight B Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
        {22, 0x7A0052, "Spotlight B Intensity", "slider", {0, 2000}, {0, 300}, {100}, 1, {}},
        {23, 10, "Spotlight B Focus", "popup", none, none, {3}, -1, focus},
        {24, 0x7A0067, "Spotlight B Manual Focus", "slider", {1, 500}, {1, 500}, {100}, 1, {}},
        {25, 11, "Spotlight B Size", "slider", {0, 1000}, {0, 100}, {10}, 1, {}},
        {26, 12, "Top Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
        {27, 13, "Left Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
        {28, 14, "Front Color", "color", none, none, {96, 96, 96, 255}, -1, {}},
        {29, 15, "Right Color", "color", none, none, {0, 76, 127, 255}, -1, {}},
        {30, 16, "Bottom Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
        {31, 17, "Reflections", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
        {32, 18, "Add Original", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
        {33, 19, "Cutoff Below", "slider", {0, 100}, {0, 100}, {1}, 1, {}},
        {34, 0x7A0064, "Soften Alpha", "popup", none, none, {2}, -1, {"Off", "One Pass", "Two Pass"}},
        {35, 0x840027, "Apply Mode", "popup", none, none, {1}, -1, modes},
        {36, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {37, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {38, 0x7A0065, "Apply PixelChooser", "popup", none, none, {1}, -1, {"Scale Height", "Height", "Spotlights", "Blend"}, true},
    };
    JsonValue listed;
    // Besides checking the rows, this call fills `listed`, which the loop below reads, so it has
    // to come first.
    ExpectInfoRows(mTemp, "KRV 3D Relief", "KRV 3D Relief", 106, rows, &listed);
    // These controls are checked by name only, at indices 2 to 6 of the listing; their ranges and
    // defaults are not compared.
    const char* compare[] = {"Compare", "Compare Mode", "Wipe/Slide", "Right Offset", "Host Layer"};
    for (std::size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(listed.mArray[2 + i]["name"].mString, compare[i]);
}

} // namespace
} // namespace krvhost_test
