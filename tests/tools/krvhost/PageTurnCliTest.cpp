// "KRV Page Turn" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, also with a "Back Face" layer, the integer depths within two
// 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Renders one filter through the command-line host at depths 8, 16 and float and holds the two
// integer renders to the float one. The plain cases leave rendering and comparing to the inherited
// ExpectDepthsAgree. The back-face test has to write back.png first, because its --layer option
// names that file, and it compares by itself because it also needs a render without the layer.
// Both work on in.png and the picture that come with the base fixture. The last test pins the
// parameter table that info prints.
class KrvhostPageTurn : public KrvhostDistortFixture {
protected:
    // A second picture of the same size for the back face: a diagonal ramp.
    void WriteBackFace()
    {
        std::vector<float> samples;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // u stays in [0, 1): the last pixel gives (kWidth + 2 * kHeight - 3) / (kWidth + 2
                // * kHeight). Red falls from 0.9 towards 0.4 while green climbs from 0.2 towards
                // 0.8, so no sample needs clipping.
                const float u = float(x + 2 * y) / float(kWidth + 2 * kHeight);
                samples.insert(samples.end(), {0.9f - 0.5f * u, 0.2f + 0.6f * u, 0.5f, 1.0f});
            }
        // ASSERT_ macros return from the enclosing function without a value, so this helper has to
        // stay void.
        ASSERT_TRUE(WriteTestImage(mTemp / "back.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, samples));
    }
};

TEST_F(KrvhostPageTurn, EachDepthTurnsThePageAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Fold Radius=10"},
        {"Fold Direction=45", "Fold Radius=6", "Light Direction=30"},
        {"Fold Direction=120", "Fold Radius=4", "Render=Back Only"},
        {"Fold Direction=-60", "Fold Radius=8", "Render=Front Only"},
        {"Fold Edge Position=30,20", "Fold Radius=20", "Light Intensity=40"},
    };
    for (const auto& settings : cases) {
        // The first case holds a single setting, so settings[1] may be read only after the size
        // check.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Page Turn", settings);
    }
}

TEST_F(KrvhostPageTurn, EachDepthShowsTheBackFaceAlike)
{
    WriteBackFace();
    for (const char* render : {"Render=Front and Back", "Render=Back Only"}) {
        SCOPED_TRACE(render);
        const std::vector<std::string> settings = {"Fold Radius=8", render};
        const std::vector<std::string> layer = {"--layer", "Back Face=" + std::string(mTemp / "back.png")};
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"})
            renders.push_back(RenderLevels(mTemp, "KRV Page Turn", mTemp / "in.png", settings, depth, layer));
        // The same settings at float without the layer, as the reference for the inequality below.
        const std::vector<long> paper = RenderLevels(mTemp, "KRV Page Turn", mTemp / "in.png", settings, "float");
        ASSERT_EQ(renders[2].size(), mPicture.size());
        long largest = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i)
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
        EXPECT_LE(largest, 2);
        // Three renders that all ignored the layer would still agree with one another, so
        // agreement alone says nothing about the back face.
        EXPECT_NE(renders[2], paper) << "the back face shows instead of the paper";
    }
}

TEST_F(KrvhostPageTurn, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Popup defaults count from 1, so {1} for "Render" is "Front and Back". The empty none marks a
    // row without a range.
    ExpectInfoRows(mTemp, "KRV Page Turn", "KRV Page Turn", 48,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Fold Edge Position", "point", none, none, {75, 50}, -1, {}},
                    {4, 2, "Fold Direction", "angle", none, none, {-60}, -1, {}},
                    {5, 3, "Fold Radius", "slider", {4, 1000}, {4, 100}, {50}, 1, {}},
                    {6, 4, "Light Direction", "angle", none, none, {-60}, -1, {}},
                    {7, 5, "Back Face", "layer", none, none, {}, -1, {}},
                    {8, 6, "Paper Color", "color", none, none, {196, 196, 180, 255}, -1, {}},
                    {9, 7, "Render", "popup", none, none, {1}, -1, {"Front and Back", "Back Only", "Front Only"}},
                    {10, 0x8E008A, "Light Intensity", "slider", {0, 100}, {0, 100}, {100}, 1, {}}},
                   nullptr, false);
}

} // namespace
} // namespace krvhost_test
