// "KRV Duruzududo" through the built krvhost: the parameters `info` lists row by row (every one
// under its current identifier), the host's output flags, and the blobs of a smooth picture and
// of a "Blob Layer" in the three depths within two 8-bit levels of float, and one worker
// against sixteen.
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

// A blob picture of round hills whose levels are whole 8-bit steps, exact in every depth.
class KrvhostDuruzududo : public KrvhostDistortFixture {
protected:
    void SetUp() override
    {
        KrvhostDistortFixture::SetUp();
        std::vector<float> blobs;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float h = 0.5f + 0.5f * std::sin(float(x) * 0.3f) * std::cos(float(y) * 0.35f);
                const float level = std::round(h * 255.0f) / 255.0f;
                blobs.insert(blobs.end(), {level, level, level, 1.0f});
            }
        }
        ASSERT_TRUE(WriteTestImage(mTemp / "blobs.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, blobs));
    }
};

TEST_F(KrvhostDuruzududo, EachDepthMakesTheSameBlobs)
{
    const std::vector<std::string> layer = {"--layer", "Blob Layer=" + std::string(mTemp / "blobs.png")};
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        // The picture's red ramp is exact in every depth; its luminance is not.
        {{"Channel=Red", "Noise=0"}, {}},
        {{"Channel=Red", "Noise=0", "Cut Off=20"}, {}},
        {{"Noise=0"}, layer},
        {{"Noise=0", "Cut Off=50", "Displacement=-100", "Smoothness=2"}, layer},
    };
    std::vector<long> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.back() + (c.extra.empty() ? "" : " with the layer"));
        const std::vector<long> render = ExpectDepthsAgree("KRV Duruzududo", c.settings, c.extra);
        EXPECT_NE(render, previous);
        previous = render;
    }
}

// One worker and sixteen make the same float image, noise on and off.
TEST_F(KrvhostDuruzududo, WorkersAgree)
{
    for (const char* noise : {"Noise=0", "Noise=5"}) {
        std::vector<std::vector<float>> renders;
        for (const char* threads : {"1", "16"}) {
            const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
            const RunResult run = RunKrvhost(
                mTemp, {"render", "KRV Duruzududo", mTemp / "in.png", "-o", out, "--depth", "float", "--out-type", "float",
                        "--strict", "--threads", threads, "--set", noise, "--set", "Cut Off=20", "--layer",
                        "Blob Layer=" + std::string(mTemp / "blobs.png"), "--modules", KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << run.mErr;
            renders.push_back(ReadTestImage(out).mPixels);
        }
        ASSERT_FALSE(renders[0].empty());
        EXPECT_EQ(renders[0], renders[1]) << noise;
    }
}

TEST_F(KrvhostDuruzududo, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {9, 0x850001, "Blob Layer", "layer", none, none, {0}, -1, {}},
        {10, 0x850002, "Channel", "popup", none, none, {5}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {11, 0x850003, "Smoothness", "slider", {0, 1000}, {0.25, 25}, {10}, 2, {}},
        {12, 0x850005, "Displacement", "slider", {-1024, 1024}, {-100, 100}, {10}, 2, {}},
        {13, 0x850006, "Cut Off", "slider", {0, 100}, {0, 100}, {0}, 2, {}},
        {15, 0x840001, "Light/Shadow On", "checkbox", none, none, {1}, -1, {}, true},
        {17, 0x840003, "Light Type", "popup", none, none, {1}, -1, {"Distant", "Point"}, true},
        {18, 0x840004, "Elevation", "slider", {0, 500}, {0, 100}, {70}, 0, {}},
        {25, 0x84000C, "Ambient", "slider", {0, 100}, {0, 100}, {50}, 0, {}},
        {26, 0x84000D, "Diffuse", "slider", {0, 100}, {0, 100}, {50}, 0, {}},
        {27, 0x84000E, "Specular", "slider", {0, 100}, {0, 100}, {100}, 0, {}},
        {32, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {33, 0x840014, "Apply PixelChooser", "group start", none, none, {}, -1, {}},
        {34, 0x840017, "Modify Blob Height", "checkbox", none, none, {1}, -1, {}},
        {35, 0x840018, "Modify Lighting", "checkbox", none, none, {1}, -1, {}},
        {36, 0x840019, "Modify Displacement", "checkbox", none, none, {0}, -1, {}},
        {37, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Duruzududo", "KRV Duruzududo", 105, rows, &params, true, 30, 1);
    ExpectCompareRows(params, 2);
    EXPECT_EQ(params.mArray.at(38)["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray.at(75)["id"].mNumber, double(0x610021));
    EXPECT_EQ(params.mArray.at(104)["id"].mNumber, double(0x61001C));
    // By identifier as by name.
    const RunResult run = RunKrvhost(mTemp, {"info", "197", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("KRV Duruzududo"), std::string::npos) << run.mOut.substr(0, 200);
    EXPECT_NE(run.mOut.find("out flags 0x4008014"), std::string::npos) << run.mOut.substr(0, 200);
}

} // namespace
} // namespace krvhost_test
