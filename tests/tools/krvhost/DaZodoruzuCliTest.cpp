// "KRV Da. Zodoruzu" through the built krvhost: the parameters `info` lists row by row, and
// renders of a smooth opaque picture in the three depths (at the defaults, with other loops and a
// revolve, and with a flow layer), the integer depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// Smooth opaque ramps: neighbouring table entries differ by a fraction of a level, so a flow
// value a table step away in another depth picks nearly the same colour.
class KrvhostDaZodoruzu : public KrvhostDistortFixture {
protected:
    void SetUp() override
    {
        KrvhostDistortFixture::SetUp();
        std::vector<float> flow;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float r = std::hypot(float(x - kWidth / 2), float(y - kHeight / 2)) / float(kWidth);
                flow.insert(flow.end(), {r, 1.0f - r, 0.5f, 1.0f});
            }
        }
        ASSERT_TRUE(WriteTestImage(mTemp / "flow.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, flow));
    }
};

TEST_F(KrvhostDaZodoruzu, EachDepthPicksTheSameColours)
{
    const std::vector<std::string> layer = {"--layer", "Flow Layer=" + std::string(mTemp / "flow.png")};
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {{}, {}},
        {{"Color Loop=ABA", "Revolve Colors=90", "Smoothness=10"}, {}},
        {{}, layer},
        {{"Flow From=Red", "Color Loop=BAB"}, layer},
    };
    std::vector<long> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.empty() ? std::string("defaults") : c.settings.front());
        const std::vector<long> render = ExpectDepthsAgree("KRV Da. Zodoruzu", c.settings, c.extra);
        EXPECT_NE(render, previous);
        previous = render;
    }
}

// A revolve slides the "AB" loop's wrap from B back to A into the table, so neighbouring entries
// there differ by as much as A's and B's colours do. Given the same picture every depth still
// picks the same colours: what the integer builds round (the table's levels, the blend's weight)
// stays within a level or two. (A float picture handed to the 8-bit build differs from the float
// build near the wrap only by its own quantisation: half a level of flow is half a table step.)
TEST_F(KrvhostDaZodoruzu, RevolvedLoopsPickTheSameColoursInEachDepth)
{
    for (const char* revolve : {"45", "200", "360", "-90"}) {
        for (const char* loop : {"AB", "BA"}) {
            SCOPED_TRACE(std::string(loop) + " revolve " + revolve);
            ExpectDepthsAgree("KRV Da. Zodoruzu", {std::string("Color Loop=") + loop,
                                                    std::string("Revolve Colors=") + revolve, "Smoothness=10"});
        }
    }
}

TEST_F(KrvhostDaZodoruzu, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(
        mTemp, "KRV Da. Zodoruzu", "KRV Da Zodoruzu", 87,
        {{8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
         // A layer lists no default.
         {9, 1, "Flow Layer", "layer", none, none, {}, -1, {}},
         {10, 2, "Flow From", "popup", none, none, {5}, -1,
          {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
         {11, 3, "Smoothness", "slider", {0, 511}, {0, 50}, {4}, 2, {}},
         {12, 4, "Sample A", "point", none, none, {25, 25}, -1, {}},
         {13, 5, "Sample B", "point", none, none, {75, 75}, -1, {}},
         {14, 6, "Revolve Colors", "angle", none, none, {0}, -1, {}},
         {15, 7, "Color Loop", "popup", none, none, {1}, -1, {"AB", "BA", "ABA", "BAB"}},
         {16, 0x840027, "Apply Mode", "popup", none, none, {1}, -1,
          kApplyModeItems},
         {17, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
         {18, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
         {19, 0x7A007A, "Apply PixelChooser", "popup", none, none, {1}, -1,
          {"Flow", "Fade to A", "Fade to B", "Blend"}}},
        &params);
    ExpectCompareRows(params, 2);
    EXPECT_EQ(params.mArray[20]["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray[56]["id"].mNumber, double(0x400829));
    EXPECT_EQ(params.mArray[57]["id"].mNumber, double(0x610021));
    EXPECT_EQ(params.mArray[63]["items"].mArray.size(), 10u);
    EXPECT_EQ(params.mArray[86]["id"].mNumber, double(0x61001C));
}

} // namespace
} // namespace krvhost_test
