// "KRV Blur Dissolve" through the built krvhost: the parameters `info` lists row by row, the
// second built-in picture @reveal, the dissolve in the three depths within two 8-bit levels,
// --layer on the sheet command line and in a cells file's option lines, and a refused world.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "testhost/TestPicture.h"
#include "tools/krvhost/Cells.h"
#include "tools/krvhost/Sheet.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

// Runs krvhost as a separate program and judges it by its exit code, its error text, its JSON and
// the image files it leaves in the temporary folder. Most tests render or build sheets with the
// second picture bound to the layer parameter through kReveal. The cells-file test at
// KrvhostCellsLayers differs: it calls the parser and the switch merging in process, without the
// fixture.
class KrvhostBlurDissolve : public KrvhostDistortFixture {};

constexpr const char* kName = "KRV Blur Dissolve";
// The value of a --layer switch: the parameter's name, then the picture bound to it.
const std::string kReveal = "Layer to Reveal=@reveal";

TEST_F(KrvhostBlurDissolve, InfoListsTheRowsAsPublished)
{
    // The JSON is read here directly, since just ten of the 58 parameters are compared in detail;
    // the others are held by id, and a few by kind or item count.
    const RunResult run = RunKrvhost(mTemp, {"info", kName, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, 319.0);
    const JsonValue& params = doc["result"]["params"];
    // Has to stop the test on a mismatch, because the code below indexes up to 57 without further
    // checks.
    ASSERT_EQ(params.mArray.size(), 58u);
    const double ids[58] = {0,        1,        0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad,
                            0x7100ae, 0x7100b1, 0x710039, 0x71003f, 0x7100ba, 0x7100bb, 0x8f0001, 0x8f002d, 0x7100bf,
                            0x7100c0, 0x7100bc, 0x8f0002, 0x8f0004, 0x8f0005, 0x840027, 0x840028, 0x74,     0x7100bd,
                            0x610021, 0x610022, 0x610001, 0x610002, 0x61001d, 0x610003, 0x610023, 0x610004, 0x610005,
                            0x610007, 0x610009, 0x61000a, 0x61001f, 0x61000c, 0x61000b, 0x61000d, 0x61002f, 0x61000e,
                            0x61000f, 0x610010, 0x610011, 0x610012, 0x610013, 0x610014, 0x610015, 0x610016, 0x610017,
                            0x610018, 0x610019, 0x61001a, 0x61001c};
    // The first two entries of the table aren't compared; they keep its positions equal to the
    // parameter indexes.
    for (std::size_t i = 2; i < 58; ++i) EXPECT_EQ(params.mArray[i]["id"].mNumber, ids[i]) << i;
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {11, 0x710039, "Percent Done", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
        {13, 0x7100BA, "Blur Image", "popup", none, none, {4}, -1,
         {"Dissolve", "Source Layer", "Reveal Layer", "Source and Reveal", "Off"}},
        {14, 0x7100BB, "Blur Delay", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {15, 0x8F0001, "Blur Type", "popup", none, none, {2}, -1, {"Box", "Fast", "Gaussian"}},
        {16, 0x8F002D, "Master Blur", "slider", {0, 1000}, {0, 100}, {50}, 1, {}},
        {18, 0x7100C0, "Dissolve Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {21, 0x8F0004, "Horizontal", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
        {22, 0x8F0005, "Vertical", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
        {24, 0x840028, "Blur Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {25, 0x74, "Blur Mix w Orig.", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    for (const InfoRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + " " + r.name);
        // A row's index is also its position in the JSON array.
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        EXPECT_NEAR(p["default"].mNumber, r.dephault[0], 1e-4);
        // Popups have empty ranges in the table, so reading element 0 would run past the end. On
        // the JSON side, at() throws when an array is too short, which fails the test instead of
        // reading stray memory.
        if (!r.valid.empty()) {
            EXPECT_NEAR(p["valid"].mArray.at(0).mNumber, r.valid[0], 1e-4);
            EXPECT_NEAR(p["valid"].mArray.at(1).mNumber, r.valid[1], 1e-4);
            EXPECT_NEAR(p["slider"].mArray.at(0).mNumber, r.slider[0], 1e-4);
            EXPECT_NEAR(p["slider"].mArray.at(1).mNumber, r.slider[1], 1e-4);
        }
        // Built for sliders as well: their expected list is empty, so a slider that came with
        // items would fail.
        std::vector<std::string> items;
        for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
        EXPECT_EQ(items, r.items);
    }
    // The layer row carries the host default -1, the effect's own layer.
    EXPECT_EQ(params.mArray[12]["kind"].mString, "layer");
    EXPECT_EQ(params.mArray[12]["default"].mNumber, -1.0);
    // The five popups' counts: the two apply-mode lists and "Channel".
    for (std::size_t index : {17u, 23u}) EXPECT_EQ(params.mArray[index]["items"].mArray.size(), 27u) << index;
    EXPECT_EQ(params.mArray[20]["items"].mArray.size(), 11u);
    EXPECT_EQ(params.mArray[28]["name"].mString, "Apply PixelChooser");
}

// @reveal is the built-in picture turned by 180 degrees and inverted, opaque, at any size:
// the dissolve at 100 % hands it out as it is.
TEST_F(KrvhostBlurDissolve, TheSecondBuiltInPicture)
{
    // One size is odd both ways, one even. At 31x17 the centre pixel (15, 8) maps to itself; at an
    // even size no pixel does.
    for (const char* size : {"31x17", "64x36"}) {
        const std::string out = mTemp / "reveal.tif";
        const RunResult run =
            RunKrvhost(mTemp, {"render", kName, "-o", out, "--size", size, "--set", "Percent Done=100", "--layer",
                               kReveal, "--depth", "float", "--out-type", "float", "--modules", KRVHOST_BUILT_MODULES});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const TestImage image = ReadTestImage(out);
        // The sample arithmetic below steps by four channels.
        ASSERT_EQ(image.mChannels, 4);
        double worst = 0;
        for (int y = 0; y < image.mHeight; ++y) {
            for (int x = 0; x < image.mWidth; ++x) {
                // Half a turn mirrors both axes: at 31x17, output pixel (0, 0) is compared with
                // source pixel (30, 16).
                const PF_PixelFloat p = testhost::TestPicturePixel(image.mWidth, image.mHeight, image.mWidth - 1 - x,
                                                                   image.mHeight - 1 - y);
                // Colour is inverted but alpha is not; it is expected to be 1 whatever the source
                // holds.
                const float want[4] = {1 - p.red, 1 - p.green, 1 - p.blue, 1};
                for (int c = 0; c < 4; ++c) {
                    // Samples are interleaved by row. In the 31-wide image, green of pixel (2, 1)
                    // is at (1 * 31 + 2) * 4 + 1 = 133.
                    worst = std::max(worst, double(std::fabs(image.mPixels[std::size_t((y * image.mWidth + x) * 4 + c)] - want[c])));
                }
            }
        }
        EXPECT_LE(worst, 1e-5) << size;
    }
    // Without --layer nothing is revealed: 100 % is transparent.
    const RunResult run = RunKrvhost(mTemp, {"render", kName, "-o", mTemp / "none.tif", "--size", "16x8", "--set",
                                             "Percent Done=100", "--out-type", "float", "--modules",
                                             KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // Alpha is among the samples, so the result must be fully transparent and not just black.
    for (float v : ReadTestImage(mTemp / "none.tif").mPixels) ASSERT_EQ(v, 0.0f);
}

TEST_F(KrvhostBlurDissolve, EachDepthDissolvesAlike)
{
    const std::vector<std::vector<std::string>> settings = {
        {"Percent Done=40"},
        {"Percent Done=50", "Blur Image=Off", "Dissolve Apply Mode=Normal"},
        {"Percent Done=30", "Blur Image=Dissolve", "Master Blur=10"},
        {"Percent Done=70", "Blur Image=Source and Reveal", "Dissolve Apply Mode=Screen", "Blur Delay=30"},
    };
    for (const std::vector<std::string>& s : settings) {
        SCOPED_TRACE(s[0] + " " + s.back());
        // The layer goes in as an extra argument because it is a switch of its own, not a setting.
        // Without it the renders would have nothing to reveal.
        ExpectDepthsAgree(kName, s, {"--layer", kReveal});
    }
}

TEST_F(KrvhostBlurDissolve, SheetsTakeLayersFromTheCommandLineAndTheCellsFile)
{
    const std::string sheet = mTemp / "sheet.png";
    // Both values of "Percent Done" are drawn in all the depths, so a single run takes the layer
    // through several renders.
    RunResult run = RunKrvhost(mTemp, {"sheet", kName, mTemp / "in.png", "-o", sheet, "--vary", "Percent Done=20,80",
                                       "--layer", kReveal, "--depth", "all", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_TRUE(fs::exists(sheet));
    // Two lines for the two layer parameters both reach the cells: a name that is no layer
    // parameter on the second line fails the sheet, naming it.
    const std::string cells = mTemp / "cells.sheet";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // krvhost opens it.
    auto writeCells = [&](const std::string& second) {
        std::ofstream(cells) << "--layer " << kReveal << "\n--layer " << second << "\nhalf | Percent Done=50\n";
    };
    writeCells("PC Layer=" + (mTemp / "in.png"));
    run = RunKrvhost(mTemp, {"sheet", kName, "-o", sheet, "--cells", cells, "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(run.mExit, 0) << run.mErr;
    // "Blur Delay" exists but is a slider. The first line is still valid, so the failure has to
    // come from the second one, which shows that it wasn't dropped.
    writeCells("Blur Delay=" + (mTemp / "in.png"));
    run = RunKrvhost(mTemp, {"sheet", kName, "-o", sheet, "--cells", cells, "--modules", KRVHOST_BUILT_MODULES});
    // The output file is left over from the runs above, so its presence proves nothing; the exit
    // code and the message are checked instead.
    EXPECT_NE(run.mExit, 0);
    EXPECT_NE(run.mErr.find("Blur Delay"), std::string::npos) << run.mErr;
}

TEST(KrvhostCellsLayers, LayerLinesAreKeptEachAndAddToTheCommandLines)
{
    std::vector<krvhost::Cell> cells;
    std::vector<std::string> switches;
    std::string error;
    ASSERT_TRUE(krvhost::ParseCells("--layer A=x.png\n--time 1s\n--layer B=@reveal\nc | N=1\n", &cells, &error, &switches))
        << error;
    // Lines with switches come back whole and in file order; the cell line "c | N=1" isn't among
    // them.
    EXPECT_EQ(switches, (std::vector<std::string>{"--layer A=x.png", "--time 1s", "--layer B=@reveal"}));
    krvhost::ParsedArgs args;
    args.mValues["--layer"] = {"C=y.png"};
    args.mValues["--time"] = {"2s"};
    const krvhost::ParsedArgs with = krvhost::WithSwitches(args, switches);
    // Layers add up: the command line's come first, then the file's in their order.
    EXPECT_EQ(with.mValues.at("--layer"), (std::vector<std::string>{"C=y.png", "A=x.png", "B=@reveal"}));
    // Other switches such as --time hold one value, and the file's 1s replaces the command line's
    // 2s.
    EXPECT_EQ(with.mValues.at("--time"), (std::vector<std::string>{"1s"}));
}

// A world the host refuses (here the reveal's checkout) ends in the out-of-memory report.
TEST_F(KrvhostBlurDissolve, ARefusedWorldIsReportedAsOutOfMemory)
{
    const RunResult run = RunKrvhost(mTemp,
                                     {"render", kName, "-o", mTemp / "m.png", "--size", "32x18", "--layer", kReveal,
                                      "--set", "Blur Image=Dissolve", "--json", "--modules", KRVHOST_BUILT_MODULES},
                                     {"KRVHOST_TEST_FAIL_WORLD_AFTER=2"});
    // The failure is requested through a variable passed apart from the arguments, so the command
    // line itself is an ordinary render.
    EXPECT_NE(run.mExit, 0);
    // The 4 is the SDK's PF_Err_OUT_OF_MEMORY, printed together with its meaning.
    EXPECT_NE(run.mErr.find("4 (out of memory)"), std::string::npos) << run.mErr;
    // A failed render must not leave an output file that could be taken for a result.
    EXPECT_FALSE(fs::exists(mTemp / "m.png"));
}

} // namespace
} // namespace krvhost_test
