// "KRV Burn Film" through the built krvhost: the parameters `info` lists row by row, the burn
// at a few settings in the three depths, the integer ones within two 8-bit levels of float (the
// integer builds truncate their products), and its names with a trailing blank set by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

class KrvhostBurnFilm : public KrvhostDistortFixture {};

TEST_F(KrvhostBurnFilm, EachDepthBurnsTheSameHoles)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Burn Amount=75"},
        {"Burn Amount=40", "Hole Count=300", "Seed=7"},
        {"Burn Amount=120", "Blacken Edges=off"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Burn Film", settings);
    }
}

// "Hole Strength ", "Initial Scale " and "Alpha Slope " are declared with a trailing blank.
// By name, typed with or without blanks at either end, in --set, --key, --vary and a cells
// file, each sets the record its host index sets; messages and info show the name quoted.
TEST_F(KrvhostBurnFilm, NamesDeclaredWithATrailingBlankAreFoundByName)
{
    const std::string in = mTemp / "in.png";
    const std::vector<std::string> base = {"Burn Amount=75", "Hole Count=40"};
    const auto render = [&](const std::string& setting) {
        std::vector<std::string> settings = base;
        settings.push_back(setting);
        return RenderLevels(mTemp, "KRV Burn Film", in, settings, "float");
    };
    const std::vector<long> plain = RenderLevels(mTemp, "KRV Burn Film", in, base, "float");
    struct Case {
        const char* mByIndex;
        std::vector<std::string> mByName;
    };
    const Case cases[] = {
        {"#7=900", {"Hole Strength=900", "Hole Strength =900", "  hole strength  =900", "Hole Strength@0f=900"}},
        {"#8=400", {"Initial Scale=400", "Initial Scale =400", "Initial Scale @0f=400:hold"}},
        {"#9=20", {"Alpha Slope=20", " ALPHA SLOPE=20", "Alpha Slope@0f=20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mByIndex);
        const std::vector<long> expected = render(c.mByIndex);
        ASSERT_EQ(expected.size(), mPicture.size());
        EXPECT_NE(expected, plain) << "the setting changes the burn";
        for (const std::string& name : c.mByName) {
            EXPECT_EQ(render(name), expected) << name;
        }
    }

    // A sheet's cells: --vary labels a cell "Name=value", given here to the index's cell too.
    const auto sheet = [&](const std::string& name, std::vector<std::string> args) {
        args.insert(args.begin(), {"sheet", "KRV Burn Film", in, "-o", mTemp / (name + ".png"), "--set", base[0], "--set",
                                   base[1], "--modules", KRVHOST_BUILT_MODULES});
        const RunResult run = RunKrvhost(mTemp, args);
        EXPECT_EQ(run.mExit, 0) << name << ": " << run.mErr;
        return ReadTestImage(mTemp / (name + ".png")).mPixels;
    };
    WriteFile(mTemp / "index.cells", "Hole Strength=900 | #7=900\n");
    WriteFile(mTemp / "named.cells", "Hole Strength=900 | Hole Strength=900; Alpha Slope =100\n");
    const std::vector<float> byIndex = sheet("index", {"--cells", mTemp / "index.cells"});
    ASSERT_FALSE(byIndex.empty());
    EXPECT_EQ(sheet("named", {"--cells", mTemp / "named.cells"}), byIndex);
    EXPECT_EQ(sheet("varied", {"--vary", "Hole Strength=900"}), byIndex);

    const RunResult mistyped = RunKrvhost(mTemp, {"render", "KRV Burn Film", in, "-o", mTemp / "x.png", "--set",
                                                  "Hole Strenght=5", "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(mistyped.mExit, 2);
    EXPECT_NE(mistyped.mErr.find("closest: \"Hole Strength \""), std::string::npos) << mistyped.mErr;
    const RunResult info = RunKrvhost(mTemp, {"info", "KRV Burn Film", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(info.mExit, 0) << info.mErr;
    for (const char* shown : {"\"Hole Strength \"", "\"Initial Scale \"", "\"Alpha Slope \"", "\"Burn Amount\""}) {
        EXPECT_NE(info.mOut.find(shown), std::string::npos) << shown;
    }
}

TEST_F(KrvhostBurnFilm, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Burn Film", "KRV Burn Film", 79,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Burn Amount", "slider", {0, 500}, {0, 100}, {25}, 1, {}},
                    {4, 2, "Center", "point", none, none, {50, 50}, -1, {}},
                    {5, 3, "Seed", "slider", {0, 5000}, {0, 500}, {0}, 0, {}},
                    {6, 0x7A00BB, "Hole Count", "slider", {1, 5000}, {0, 200}, {64}, 0, {}},
                    {7, 0x7A00BC, "Hole Strength ", "slider", {1, 10000}, {10, 1000}, {100}, 1, {}},
                    {8, 0x7A00BE, "Initial Scale ", "slider", {1, 10000}, {10, 1000}, {100}, 1, {}},
                    {9, 0x7A00BD, "Alpha Slope ", "slider", {1, 10000}, {10, 500}, {100}, 1, {}},
                    {10, 0x7A00BA, "Blacken Edges", "checkbox", none, none, {1}, -1, {}},
                    {11, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}},
                   &params);
    const JsonValue& shape = params.mArray.at(55);
    EXPECT_EQ(shape["name"].mString, "Shape");
    ASSERT_EQ(shape["items"].mArray.size(), 11u);
    EXPECT_EQ(shape["items"].mArray[10].mString, "Distance to Effect Center");
    const JsonValue& blurMatte = params.mArray.at(74);
    EXPECT_EQ(blurMatte["name"].mString, "Blur Matte");
    EXPECT_EQ(blurMatte["valid"].mArray.at(1).mNumber, 1000);
    EXPECT_EQ(blurMatte["slider"].mArray.at(1).mNumber, 50);
    EXPECT_EQ(blurMatte["default"].mNumber, 5);
}

} // namespace
} // namespace krvhost_test
