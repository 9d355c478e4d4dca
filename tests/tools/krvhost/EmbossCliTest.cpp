// "KRV Emboss" through the built krvhost: the parameters `info` lists row by row, and renders
// of an 8-bit exact picture in the three depths (at the defaults, from another direction with
// more relief, on a background layer), the integer depths within one 8-bit level of float.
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

class KrvhostEmboss : public ::testing::Test {
protected:
    static constexpr int kWidth = 53, kHeight = 37;

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
        ASSERT_TRUE(WriteTestImage(mTemp / "ground.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8,
                                   RampPicture(kWidth, kHeight, 7)));
    }

    TempFolder mTemp;
    std::vector<float> mPicture = RampPicture(kWidth, kHeight, 2);
};

TEST_F(KrvhostEmboss, EachDepthEmbossesAlike)
{
    const std::vector<std::string> layer = {"--layer", "Background Layer=" + std::string(mTemp / "ground.png")};
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {{"Direction=45"}, {}},
        {{"Direction=200", "Relief=4"}, {}},
        {{"Background=Layer", "Relief=2"}, layer},
    };
    std::vector<long> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.front());
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, "KRV Emboss", mTemp / "in.png", c.settings, depth, c.extra));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        long largest = 0, changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) {
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
            changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        }
        // "Contrast" 100: one level.
        EXPECT_LE(largest, 1);
        EXPECT_GT(changed, long(mPicture.size() / 4)) << "the emboss changes the picture";
        EXPECT_NE(renders[2], previous);
        previous = renders[2];
    }
}

TEST_F(KrvhostEmboss, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(
        mTemp, "KRV Emboss", "KRV Emboss", 89,
        {{8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
         {9, 1, "Channels", "popup", none, none, {2}, -1,
          {"RGB (Obsolete)", "RGB", "Red", "Green", "Blue", "Off (Obsolete)"}},
         {10, 2, "Direction", "angle", none, none, {45}, -1, {}},
         {11, 3, "Relief", "slider", {0, 10}, {0, 10}, {1}, 2, {}},
         {12, 4, "Contrast", "slider", {0, 32767}, {0, 200}, {100}, 1, {}},
         {13, 0x7A0090, "Background", "popup", none, none, {1}, -1, {"Color", "Layer", "Transparent"}, true},
         {14, 0x7A008D, "Background Color", "color", none, none, {127, 127, 127, 255}, -1, {}},
         // A layer lists no default.
         {15, 0x7A008E, "Background Layer", "layer", none, none, {0}, -1, {}},
         {16, 0x7A008F, "Rough Look", "checkbox", none, none, {0}, -1, {}},
         {17, 0x840027, "Apply Mode", "popup", none, none, {1}, -1,
          kApplyModeItems},
         {18, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
         {19, 5, "Blend with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
         {20, 0x7A0086, "Apply PixelChooser", "popup", none, none, {1}, -1, {"Blend", "Relief", "Relief and Blend"},
          true},
         {21, 0x7A0091, "PC Relief Amount", "slider", {-100, 100}, {-100, 100}, {75}, 1, {}}},
        &params);
    ExpectCompareRows(params, 2);
    EXPECT_EQ(params.mArray[22]["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray[58]["id"].mNumber, double(0x400829));
    EXPECT_EQ(params.mArray[88]["id"].mNumber, double(0x61001C));
}

} // namespace
} // namespace krvhost_test
