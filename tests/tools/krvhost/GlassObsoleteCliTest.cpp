// The obsolete "KRV Glass" (301) through the built krvhost: its rows as `info` lists them,
// under the identifiers its projects store; the display name reaching the current filter and
// the identifier the twin; `list` marking it; the three depths over a bump picture; and its
// cells on the shared sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

class KrvhostGlassObsolete : public KrvhostDistortFixture {};

// The host keeps sliders in 16.16 fixed point, dropping what lies below a step.
double Fixed(double v) { return std::trunc(v * 65536.0) / 65536.0; }

TEST_F(KrvhostGlassObsolete, InfoListsTheRowsUnderTheirStoredIdentifiers)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {8, 9, "Bump Map", "layer", none, none, {}, -1, {}},
        {9, 10, "Channel", "popup", none, none, {5}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {10, 13, "Smoothness", "slider", {0, 1000}, {0.25, 25}, {4}, 2, {}},
        {11, 11, "Height", "slider", {-200, 200}, {-100, 100}, {25}, 2, {}},
        {12, 12, "Displacement", "slider", {-1000, 1000}, {-100, 100}, {25}, 2, {}},
        {13, 1, "Light Type", "popup", none, none, {1}, -1, {"Distant", "Point"}},
        {14, 2, "Light Position", "point", none, none, {50, 50}, -1, {}},
        {15, 3, "Direction", "angle", none, none, {-45}, -1, {}},
        {16, 4, "Elevation", "slider", {0, 5}, {0, 1}, {Fixed(0.65)}, 2, {}},
        {17, 5, "Ambient", "slider", {0, 1}, {0, 1}, {0.0625}, 2, {}},
        {18, 6, "Diffuse", "slider", {0, 1}, {0, 1}, {0.5}, 2, {}},
        {19, 7, "Specular", "slider", {0, 1}, {0, 1}, {0.5}, 2, {}},
        {20, 8, "Specular Spread", "slider", {Fixed(0.001), 0.5}, {Fixed(0.004), 0.25}, {0.03125}, 2, {}},
        {21, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {22, 0x840014, "Apply PixelChooser", "group start", none, none, {}, -1, {}},
        {23, 0x840017, "Modify Height", "checkbox", none, none, {1}, -1, {}},
        {24, 0x840018, "Modify Lighting", "checkbox", none, none, {1}, -1, {}},
        {25, 0x840019, "Modify Displacement", "checkbox", none, none, {0}, -1, {}},
        {26, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "301", "KRV Glass", 94, rows, &params, true, 30);
    // "Compare" keeps its own identifiers.
    EXPECT_EQ(params.mArray.at(2)["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(params.mArray.at(7)["id"].mNumber, double(0x9B0006));

    const RunResult twin = RunKrvhost(mTemp, {"info", "301", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(twin.mExit, 0) << twin.mErr;
    EXPECT_EQ(twin.mOut.rfind("KRV Glass (301), out flags 0x4208014", 0), 0u) << twin.mOut.substr(0, 200);
    // The shared display name names the current filter.
    const RunResult byName = RunKrvhost(mTemp, {"info", "KRV Glass", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(byName.mExit, 0) << byName.mErr;
    EXPECT_EQ(byName.mOut.rfind("KRV Glass (198)", 0), 0u) << byName.mOut.substr(0, 200);
    const RunResult list = RunKrvhost(mTemp, {"list", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(list.mExit, 0) << list.mErr;
    EXPECT_NE(list.mOut.find("KRV Glass (obsolete twin of 198)"), std::string::npos);
}

// With the default highlight and at its top: a narrow highlight on a steep relief magnifies
// any stepping of the height map's slopes.
TEST_F(KrvhostGlassObsolete, EachDepthRendersAlike)
{
    ExpectDepthsAgree("301", {});
    ExpectDepthsAgree("301", {"Specular=1"});
    ExpectDepthsAgree("301", {"Channel=Lightness"});
    ExpectDepthsAgree("301", {"Specular=0"});
    ExpectDepthsAgree("301", {"Light Type=Point", "Height=-25"});
    ExpectDepthsAgree("301", {"Light Type=Point", "Light Position=10,20", "Elevation=0"});
    // Over a bump picture of smooth hills.
    std::vector<float> bump;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float v = 0.5f + 0.4f * std::sin(float(x) * 0.3f) * std::cos(float(y) * 0.25f);
            bump.insert(bump.end(), {v, v, v, 1.0f});
        }
    }
    ASSERT_TRUE(WriteTestImage(mTemp / "bump.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, bump));
    const std::vector<std::string> layer = {"--layer", "Bump Map=" + std::string(mTemp / "bump.png")};
    const std::vector<long> overHills = ExpectDepthsAgree("301", {}, layer);
    EXPECT_NE(overHills, ExpectDepthsAgree("301", {}));
}

// The display name renders the current filter, as its identifier does; the twin's identifier
// renders the older picture.
TEST_F(KrvhostGlassObsolete, TheNameRendersTheCurrentFilter)
{
    const std::vector<long> byName = RenderLevels(mTemp, "KRV Glass", mTemp / "in.png", {}, "float");
    const std::vector<long> current = RenderLevels(mTemp, "198", mTemp / "in.png", {}, "float");
    const std::vector<long> twin = RenderLevels(mTemp, "301", mTemp / "in.png", {}, "float");
    ASSERT_FALSE(byName.empty());
    EXPECT_EQ(byName, current);
    EXPECT_NE(byName, twin);
}

// One worker and sixteen give the same image in every depth; the twin's light noise, without a
// control, stays at its default.
TEST_F(KrvhostGlassObsolete, WorkersAgree)
{
    for (const char* depth : {"8", "16", "float"}) {
        for (const char* light : {"Light Type=Distant", "Light Type=Point"}) {
            std::vector<std::vector<float>> renders;
            for (const char* threads : {"1", "16"}) {
                const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
                const RunResult run =
                    RunKrvhost(mTemp, {"render", "301", mTemp / "in.png", "-o", out, "--depth", depth, "--out-type",
                                       "float", "--strict", "--threads", threads, "--set", light, "--modules",
                                       KRVHOST_BUILT_MODULES});
                ASSERT_EQ(run.mExit, 0) << run.mErr;
                renders.push_back(ReadTestImage(out).mPixels);
            }
            ASSERT_FALSE(renders[0].empty());
            EXPECT_EQ(renders[0], renders[1]) << depth << " " << light;
        }
    }
}

// The twin's cells share "KRV Glass"'s sheet file; they render "Height" 0 (flat glass, the
// light alone), 25 and the slider's end.
TEST_F(KrvhostGlassObsolete, SheetCellsOfTheHeight)
{
    WriteFile(mTemp / "cells.txt", "flat | Height=0\ndefault | Height=25\nslider end | Height=100\n");
    const std::string out = mTemp / "sheet.png";
    const RunResult run = RunKrvhost(mTemp, {"sheet", "301", "-o", out, "--cells", mTemp / "cells.txt", "--depth", "all",
                                             "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_EQ(Document(run)["result"]["rows"].mNumber, 3);
    const TestImage sheet = ReadTestImage(out);
    EXPECT_GT(sheet.mWidth, 0);
}

} // namespace
} // namespace krvhost_test
