// The obsolete "KRV Duruzududo" (299) through the built krvhost: its rows as `info` lists them,
// under the identifiers its projects store; the display name reaching the current filter and
// the identifier the twin; `list` marking it; the three depths over a picture whose own alpha
// makes the blobs; one worker against sixteen; and its cells on the shared sheet.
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

// The fixture's colour ramps over hills of alpha in whole 8-bit steps: the twin's blobs come
// from the layer's own alpha.
class KrvhostDuruzududoObsolete : public KrvhostDistortFixture {
protected:
    void SetUp() override
    {
        KrvhostDistortFixture::SetUp();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float a = 0.5f + 0.45f * std::sin(float(x) * 0.3f) * std::cos(float(y) * 0.35f);
                mPicture[std::size_t(y * kWidth + x) * 4 + 3] = std::round(a * 255.0f) / 255.0f;
            }
        }
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
    }
};

// The host keeps sliders in 16.16 fixed point, dropping what lies below a step.
double Fixed(double v) { return std::trunc(v * 65536.0) / 65536.0; }

TEST_F(KrvhostDuruzududoObsolete, InfoListsTheRowsUnderTheirStoredIdentifiers)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {2, 1, "Blob Layer", "layer", none, none, {}, -1, {}},
        {3, 0x850002, "Channel", "popup", none, none, {4}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {4, 2, "Smoothness", "slider", {0, 1000}, {0.25, 25}, {8}, 2, {}},
        {5, 0x850005, "Displacement", "slider", {-1024, 1024}, {-100, 100}, {-10}, 2, {}},
        {6, 0x850006, "Cut Off", "slider", {0, 100}, {0, 100}, {10}, 2, {}},
        {7, 8, "Boost Depth", "checkbox", none, none, {0}, -1, {}},
        {8, 3, "Light Position", "point", none, none, {30, 40}, -1, {}},
        {9, 4, "Ambient", "slider", {0, 1}, {0, 1}, {Fixed(0.1)}, 2, {}},
        {10, 5, "Diffuse", "slider", {0, 1}, {0, 1}, {Fixed(0.4)}, 2, {}},
        {11, 6, "Specular", "slider", {0, 1}, {0, 1}, {0.5}, 2, {}},
        {12, 7, "Specular Spread", "slider", {Fixed(0.001), 0.5}, {Fixed(0.004), 0.25}, {Fixed(0.0125)}, 2, {}},
        {13, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {14, 0x840014, "Apply PixelChooser", "group start", none, none, {}, -1, {}},
        {15, 0x840017, "Modify Blob Height", "checkbox", none, none, {1}, -1, {}},
        {16, 0x840018, "Modify Lighting", "checkbox", none, none, {1}, -1, {}},
        {17, 0x840019, "Modify Displacement", "checkbox", none, none, {0}, -1, {}},
        {18, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "299", "KRV Duruzududo", 86, rows, &params, true, 30);
    EXPECT_EQ(params.mArray.at(19)["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray.at(56)["id"].mNumber, double(0x610021));

    const RunResult twin = RunKrvhost(mTemp, {"info", "299", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(twin.mExit, 0) << twin.mErr;
    EXPECT_EQ(twin.mOut.rfind("KRV Duruzududo (299), out flags 0x4208014", 0), 0u) << twin.mOut.substr(0, 200);
    // The shared display name names the current filter.
    const RunResult byName = RunKrvhost(mTemp, {"info", "KRV Duruzududo", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(byName.mExit, 0) << byName.mErr;
    EXPECT_EQ(byName.mOut.rfind("KRV Duruzududo (197)", 0), 0u) << byName.mOut.substr(0, 200);
    const RunResult list = RunKrvhost(mTemp, {"list", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(list.mExit, 0) << list.mErr;
    EXPECT_NE(list.mOut.find("KRV Duruzududo (obsolete twin of 197)"), std::string::npos);
}

TEST_F(KrvhostDuruzududoObsolete, EachDepthRendersAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {},  // a new instance
        {"Boost Depth=on"},
        {"Light Position=50,50", "Cut Off=30", "Displacement=-40"},
        {"Ambient=1", "Diffuse=1", "Specular=1", "Smoothness=2"},
    };
    std::vector<long> previous;
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.empty() ? "defaults" : settings.front());
        const std::vector<long> render = ExpectDepthsAgree("299", settings);
        EXPECT_NE(render, previous);
        previous = render;
    }
}

// One worker and sixteen give the same float image; the light's noise, without a control, stays
// at its default.
TEST_F(KrvhostDuruzududoObsolete, WorkersAgree)
{
    for (const char* boost : {"Boost Depth=off", "Boost Depth=on"}) {
        std::vector<std::vector<float>> renders;
        for (const char* threads : {"1", "16"}) {
            const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
            const RunResult run = RunKrvhost(mTemp, {"render", "299", mTemp / "in.png", "-o", out, "--depth", "float",
                                                     "--out-type", "float", "--strict", "--threads", threads, "--set",
                                                     boost, "--modules", KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << run.mErr;
            renders.push_back(ReadTestImage(out).mPixels);
        }
        ASSERT_FALSE(renders[0].empty());
        EXPECT_EQ(renders[0], renders[1]) << boost;
    }
}

// The twin's cells share "KRV Duruzududo"'s sheet file: "Boost Depth" off and on, "Cut Off" 0
// (every blob kept) and 100 (nothing left), in every depth.
TEST_F(KrvhostDuruzududoObsolete, SheetCellsOfBoostAndCutOff)
{
    WriteFile(mTemp / "cells.txt", "plain | Boost Depth=off\nboosted | Boost Depth=on\n"
                                   "nothing cut | Cut Off=0\nall cut | Cut Off=100\n");
    const std::string out = mTemp / "sheet.png";
    const RunResult run = RunKrvhost(mTemp, {"sheet", "299", "-o", out, "--cells", mTemp / "cells.txt", "--depth", "all",
                                             "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_EQ(Document(run)["result"]["cells"].mNumber, 4);
    EXPECT_EQ(Document(run)["result"]["rows"].mNumber, 3);  // one a depth
    const TestImage sheet = ReadTestImage(out);
    EXPECT_GT(sheet.mWidth, 0);
}

} // namespace
} // namespace krvhost_test
