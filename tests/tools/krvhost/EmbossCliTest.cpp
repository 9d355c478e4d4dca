// "KRV Emboss" through the built krvhost: the parameters `info` lists row by row, and renders
// of an 8-bit exact picture in the three depths (at the defaults, from another direction with
// more relief, on a background layer), the integer depths within one 8-bit level of float, and
// keyed values at the time rendered with and without a shot given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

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

// Keys given without --shot hold at the time rendered: the default shot reaches from frame 0 to
// the last key, one rule for render, sheet and info. Halfway between keys of 0 and 4, a render
// at 12f equals a render with "Relief" 2 and differs from one with the first key's 0.
TEST_F(KrvhostEmboss, KeysWithoutAShotGiveTheKeyedValueAtTheTimeRendered)
{
    const std::vector<std::string> keys = {"Relief@0f=0:linear", "Relief@24f=4:linear"};
    const std::vector<long> two = RenderLevels(mTemp, "KRV Emboss", mTemp / "in.png", {"Relief=2"}, "float");
    const std::vector<long> zero = RenderLevels(mTemp, "KRV Emboss", mTemp / "in.png", {"Relief=0"}, "float");
    ASSERT_EQ(two.size(), mPicture.size());
    ASSERT_NE(two, zero);
    for (const char* time : {"12f", "0.5s"}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(RenderLevels(mTemp, "KRV Emboss", mTemp / "in.png", keys, "float", {"--time", time}), two);
    }

    const RunResult info = RunKrvhost(mTemp, {"info", "KRV Emboss", "--json", "--key", keys[0], "--key", keys[1], "--at",
                                              "12f", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(info.mExit, 0) << info.mErr;
    EXPECT_EQ(Document(info)["result"]["params"].mArray.at(11)["value"].mString, "2");

    // The same cell label on both sheets: only the keyed value can make them differ.
    const auto sheet = [&](const std::string& name, const std::string& cell) {
        WriteFile(mTemp / (name + ".cells"), "--time 12f\nRelief 2 | " + cell + "\n");
        const RunResult run = RunKrvhost(mTemp, {"sheet", "KRV Emboss", mTemp / "in.png", "-o", mTemp / (name + ".png"),
                                                 "--cells", mTemp / (name + ".cells"), "--modules", KRVHOST_BUILT_MODULES});
        EXPECT_EQ(run.mExit, 0) << run.mErr;
        return ReadTestImage(mTemp / (name + ".png")).mPixels;
    };
    const std::vector<float> keyedSheet = sheet("keyed", keys[0] + "; " + keys[1]);
    ASSERT_FALSE(keyedSheet.empty());
    EXPECT_EQ(keyedSheet, sheet("static", "Relief=2"));
    EXPECT_NE(keyedSheet, sheet("first", "Relief=0"));
}

// A key outside an explicit --shot is a usage error naming the key, before anything renders.
TEST_F(KrvhostEmboss, AKeyOutsideTheShotGivenIsAUsageError)
{
    WriteFile(mTemp / "outside.cells", "--shot 0-10\nlate | Relief@24f=4\n");
    const std::string in = mTemp / "in.png", out = mTemp / "out.png", sheet = mTemp / "sheet.png";
    struct Case {
        std::vector<std::string> mArgs;
        const char* mKey;
    };
    const Case cases[] = {
        {{"render", "KRV Emboss", in, "-o", out, "--shot", "0-10", "--key", "Relief@24f=4"}, "Relief@24f=4"},
        {{"render", "KRV Emboss", in, "-o", out, "--shot", "12-30", "--key", "Relief@0f=0", "--time", "12f"}, "Relief@0f=0"},
        // 2 s after frame 5 at 24 frames a second is frame 53.
        {{"render", "KRV Emboss", in, "-o", out, "--shot", "5-30", "--key", "Relief@2s=4"}, "Relief@2s=4"},
        {{"info", "KRV Emboss", "--shot", "0-10", "--key", "Relief@0f=0", "--key", "Relief@11f=4"}, "Relief@11f=4"},
        {{"sheet", "KRV Emboss", in, "-o", sheet, "--cells", mTemp / "outside.cells"}, "Relief@24f=4"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.mArgs;
        args.insert(args.end(), {"--modules", KRVHOST_BUILT_MODULES});
        const RunResult run = RunKrvhost(mTemp, args);
        EXPECT_EQ(run.mExit, 2) << c.mKey << ": " << run.mErr;
        EXPECT_NE(run.mErr.find(std::string("\"") + c.mKey + "\""), std::string::npos) << run.mErr;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(sheet));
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
         {15, 0x7A008E, "Background Layer", "layer", none, none, {}, -1, {}},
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
