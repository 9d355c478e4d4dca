// "KRV Glass" through the built krvhost: the parameters `info` lists row by row, the host's
// output flags, the three depths over a "Bump Map" layer and along a mask keyed round it, and
// one worker against sixteen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

class KrvhostGlass : public KrvhostDistortFixture {
protected:
    void SetUp() override
    {
        KrvhostDistortFixture::SetUp();
        // Black and white blocks: levels exact in every depth, smoothed into hills by the filter.
        std::vector<float> bump;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float v = ((x / 9) + (y / 7)) % 2 == 0 ? 1.0f : 0.0f;
                bump.insert(bump.end(), {v, v, v, 1.0f});
            }
        }
        ASSERT_TRUE(WriteTestImage(mTemp / "bump.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, bump));
    }
};

TEST_F(KrvhostGlass, EachDepthRefractsAlike)
{
    // Three 8-bit levels: the integer builds hand the lighting heights on their own scale.
    constexpr long kTolerance = 3;
    const std::vector<std::string> layer = {"--layer", "Bump Map=" + std::string(mTemp / "bump.png")};
    ExpectDepthsAgree("KRV Glass", {"Noise=0"}, layer, kTolerance);
    ExpectDepthsAgree("KRV Glass", {"Noise=0", "Height=-120", "Displacement=80", "Smoothness=4"}, layer, kTolerance);
    // The picture's own luminance as the bump: its gentle ramps keep their slopes in every depth.
    ExpectDepthsAgree("KRV Glass", {"Noise=0"});
    // Along a closed mask with "Position" keyed once round it. The shot must start before the
    // rendered frame: a shot started there (its first second keyed, the frame at 0 s) has not
    // moved the position and the strokes paint nothing, which leaves the bump wholly clear.
    const std::vector<std::string> masked = {"Noise=0", "Path Type=AE Mask", "AE Mask/Position@0s=0",
                                             "AE Mask/Position@1s=360", "Stroke Width=25"};
    const std::vector<std::string> mask = {"--mask", "closed 10,10 45,10 45,33 10,33"};
    std::vector<std::string> shot = {"--time", "1s", "--shot", "1-48"};
    shot.insert(shot.end(), mask.begin(), mask.end());
    const std::vector<long> painted = ExpectDepthsAgree("KRV Glass", masked, shot, kTolerance);
    std::vector<std::string> atFrame = {"--time", "0s", "--shot", "25-72"};
    atFrame.insert(atFrame.end(), mask.begin(), mask.end());
    const std::vector<long> unpainted = RenderLevels(mTemp, "KRV Glass", mTemp / "in.png", masked, "float", atFrame);
    ASSERT_EQ(unpainted.size(), painted.size());
    long differ = 0;
    for (std::size_t i = 0; i < painted.size(); ++i) differ += std::labs(painted[i] - unpainted[i]) > 4;
    EXPECT_GT(differ, long(painted.size() / 50)) << "the strokes paint the bump";
}

TEST_F(KrvhostGlass, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 0x7A0117, "Path Type", "popup", none, none, {1}, -1, {"Bump Map", "AE Mask"}, true},
        {10, 0x850001, "Bump Map", "layer", none, none, {}, -1, {}},
        {11, 0x7A0118, "AE Mask", "group start", none, none, {}, -1, {}},
        {12, 0x870008, "Paint Style", "group start", none, none, {}, -1, {}},
        {13, 0x870009, "Paint Action", "popup", none, none, {1}, -1, {"Plain", "Wobbly"}, true},
        {14, 0x87000A, "Wobble Width", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {15, 0x87000B, "Wobble Height", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {16, 0x87000C, "Wobble Speed", "slider", {0, 500}, {0, 100}, {25}, 2, {}},
        {17, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 0, {}},
        {18, 0x87000D, "", "group end", none, none, {}, -1, {}},
        {19, 0x7A0119, "Choose Path", "popup", none, none, {1}, -1,
         {"All Paths Separate", "All Paths Combined", "Choose Single Path"}, true},
        {20, 0x7A011A, "Single Path", "path", none, none, {}, -1, {}},
        {21, 0x7A011C, "Position", "angle", none, none, {0}, -1, {}},
        {22, 0x7A011D, "Path Direction", "popup", none, none, {1}, -1,
         {"Forward", "Backward", "Forward_Backward", "Backward_Forward"}},
        {23, 0x870003, "Stroke Width", "slider", {0, 1024}, {0, 25}, {4}, 2, {}},
        {24, 0x870004, "Density", "slider", {0, 200}, {2, 100}, {25}, 2, {}},
        {25, 0x870005, "Time Span (secs)", "slider", {0, 3000}, {0, 20}, {0}, 2, {}},
        {26, 0x7A011E, "", "group end", none, none, {}, -1, {}},
        {27, 0x850002, "Channel", "popup", none, none, {5}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {28, 0x850003, "Smoothness", "slider", {0, 1000}, {0.25, 25}, {10}, 2, {}},
        {29, 0x850004, "Height", "slider", {-200, 200}, {-100, 100}, {50}, 2, {}},
        {30, 0x850005, "Displacement", "slider", {-1000, 1000}, {-100, 100}, {25}, 2, {}},
        {35, 0x840004, "Elevation", "slider", {0, 500}, {0, 100}, {70}, 0, {}},
        {42, 0x84000C, "Ambient", "slider", {0, 100}, {0, 100}, {50}, 0, {}},
        {43, 0x84000D, "Diffuse", "slider", {0, 100}, {0, 100}, {50}, 0, {}},
        {44, 0x84000E, "Specular", "slider", {0, 100}, {0, 100}, {100}, 0, {}},
        {49, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {50, 0x840014, "Apply PixelChooser", "group start", none, none, {}, -1, {}},
        {51, 0x840017, "Modify Height", "checkbox", none, none, {1}, -1, {}},
        {52, 0x840018, "Modify Lighting", "checkbox", none, none, {1}, -1, {}},
        {53, 0x840019, "Modify Displacement", "checkbox", none, none, {0}, -1, {}},
        {54, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Glass", "KRV Glass", 122, rows, &params, true, 30, 1);
    // The "Compare" rows, and the light group's first rows.
    EXPECT_EQ(params.mArray.at(2)["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(params.mArray.at(7)["id"].mNumber, double(0x9B0006));
    for (int row : {3, 4, 5}) EXPECT_TRUE(HasInfoFlag(params.mArray.at(std::size_t(row)), "cannot-vary")) << row;
    EXPECT_EQ(params.mArray.at(31)["id"].mNumber, double(0x84002F));
    EXPECT_EQ(params.mArray.at(31)["name"].mString, "Use Host Lights");
    EXPECT_NEAR(params.mArray.at(45)["default"].mNumber, 0.03, 1e-4);
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Glass", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("out flags 0x4008014"), std::string::npos) << run.mOut.substr(0, 200);
}

// One worker and sixteen refract the same float image, noise on and off.
TEST_F(KrvhostGlass, WorkersAgree)
{
    for (const char* noise : {"Noise=0", "Noise=5"}) {
        std::vector<std::vector<float>> renders;
        for (const char* threads : {"1", "16"}) {
            const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
            const RunResult run = RunKrvhost(
                mTemp, {"render", "KRV Glass", mTemp / "in.png", "-o", out, "--depth", "float", "--out-type", "float",
                        "--strict", "--threads", threads, "--set", noise, "--layer",
                        "Bump Map=" + std::string(mTemp / "bump.png"), "--modules", KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << run.mErr;
            renders.push_back(ReadTestImage(out).mPixels);
        }
        ASSERT_FALSE(renders[0].empty());
        EXPECT_EQ(renders[0], renders[1]) << noise;
    }
}

} // namespace
} // namespace krvhost_test
