// The earlier "KRV Daridar" (300) through the built krvhost: `info 300` lists its eight rows
// (no header, no tracker, no chooser) and the obsolete flag, and renders at 2 s of rising
// bubbles agree in the three depths within three 8-bit levels, colour weighted by alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Holds the filter numbered 300 to two things: its three depths draw nearly the same bubbles, and
// its listed rows and flags stay fixed. The render test relies on the fixture's SetUp to write the
// input picture, then measures the 8 and 16 bit renders against the float one. The info test needs
// no picture and makes its own folder. Both ask for 300 because the newer filter carries the same
// name.
class KrvhostDaridarObsolete : public KrvhostDistortFixture {};

TEST_F(KrvhostDaridarObsolete, EachDepthDrawsTheSameBubblesAtTwoSeconds)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Bubble Amount=15", "Bubble Size=2"},
        {"Bubble Amount=15", "Bubble Size=2", "Shading Type=Fade Inwards", "Reflection Type=World"},
        {"Bubble Amount=15", "Bubble Size=3", "Shading Type=Darken", "Wobble Amplitude=30", "Drift Speed=3"},
    };
    const std::vector<std::string> atTwoSeconds = {"--shot", "0-100", "--time", "2s"};
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.back());
        const std::string in = mTemp / "in.png";
        const std::vector<long> reference = RenderLevels(mTemp, "300", in, settings, "float", atTwoSeconds);
        ASSERT_EQ(reference.size(), mPicture.size());
        long covered = 0;
        // Index 3 is the first pixel's alpha and each pixel has four samples, so this counts
        // pixels that are not clear. Of the 57 x 43 = 2451 pixels more than 122 must be drawn, and
        // at least one must stay clear.
        for (std::size_t i = 3; i < reference.size(); i += 4) covered += reference[i] != 0;
        EXPECT_GT(covered, long(mPicture.size() / 4 / 20)) << "bubbles are drawn";
        EXPECT_LT(covered, long(mPicture.size() / 4)) << "on transparency";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "300", in, settings, depth, atTwoSeconds);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 3.0) << depth;
        }
    }
}

TEST(KrvhostDaridarObsoleteInfo, InfoListsTheEightRowsAndTheObsoleteFlag)
{
    TempFolder temp;
    const std::vector<double> none;
    // The last own row is 7, so a tracker would start at 8; that equals the length given, and the
    // helper returns before looking for the shared groups.
    ExpectInfoRows(temp, "300", nullptr, 8,
                   {{1, 1, "Bubble Amount", "slider", {0, 5000}, {0, 500}, {150}, 2, {}},
                    {2, 2, "Drift Speed", "slider", {-30, 30}, {0, 5}, {1}, 2, {}},
                    {3, 3, "Wobble Amplitude", "slider", {0, 600}, {0, 50}, {10}, 2, {}},
                    {4, 4, "Wobble Frequency", "slider", {0, 50}, {0, 4}, {0.5}, 2, {}},
                    {5, 5, "Bubble Size", "slider", {1, 50}, {1, 10}, {4}, 2, {}},
                    {6, 6, "Reflection Type", "popup", none, none, {1}, -1, {"Inverse", "World"}},
                    {7, 7, "Shading Type", "popup", none, none, {1}, -1,
                     {"None", "Lighten", "Darken", "Fade Inwards", "Fade Outwards"}}},
                   nullptr, false);
    // The helper can hand back the parameter list alone, so the id, name and flags take a second
    // run.
    const RunResult run = RunKrvhost(temp, {"info", "300", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, 300);
    EXPECT_EQ(doc["result"]["name"].mString, "KRV Daridar");
    // The flags are hexadecimal text; only bit 21 is tested, so the others may change.
    EXPECT_TRUE(std::stoul(doc["result"]["out_flags"].mString, nullptr, 16) & 0x200000);
}

} // namespace
} // namespace krvhost_test
