// "KRV Vidar Adedo", "KRV Vivuv Ozirero" and "KRV Vivir Adidi" through the built krvhost: the
// parameters `info` lists row by row (the stored identifiers of earlier versions, the chooser's
// 31 rows with "Apply PixelChooser"), the host's output flags, and the rays in the three
// depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Gives these tests their own suite name; the folder mTemp and the source picture mPicture come
// from the base fixture.
class KrvhostLightSmear : public KrvhostDistortFixture {};

// One filter under test. The two flags say whether it has the Ray Length and Ray Arc rows, and
// they steer both the settings rendered and the rows expected.
struct Member {
    const char* name;
    bool length, arc;
};

const Member kMembers[] = {{"KRV Vidar Adedo", true, false},
                           {"KRV Vivuv Ozirero", true, true},
                           {"KRV Vivir Adidi", false, true}};

TEST_F(KrvhostLightSmear, EachDepthShinesAlike)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        // The settings are built per filter so that a render names just the ray rows its filter
        // lists. The nonzero length and arc matter because both rows default to 0.
        std::vector<std::string> settings = {"Light Focus=50"};
        if (m.length) settings.push_back("Ray Length=50");
        if (m.arc) settings.push_back("Ray Arc=90");
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, m.name, mTemp / "in.png", settings, depth));
            // Ends the test on a wrong size, since the count below indexes the float render by
            // positions in mPicture.
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        // Index 0 is the 8-bit render, 1 the 16-bit one and 2 the float reference.
        EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
        EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 2.0);
        long changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        // More than a twentieth of the channel values must differ from the source; otherwise three
        // unchanged pictures would pass the depth checks.
        EXPECT_GT(changed, long(mPicture.size() / 20)) << "the rays change the picture";
    }
}

TEST_F(KrvhostLightSmear, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> styles = {"Source", "Colorize"};
    for (const Member& m : kMembers) {
        std::vector<InfoRow> rows = {
            {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
            {3, 1, "Light Position", "point", none, none, {50, 50}, -1, {}},
            {4, 2, "Light Strength", "slider", {-50, 100}, {0, 3}, {1}, 2, {}},
            {5, 3, "Light Focus", "slider", {0, 100}, {0, 100}, {0}, 2, {}},
        };
        // Appends a row after the last one, with identifier index - 2, so an optional row shifts
        // those behind it. After Light Focus at index 5, Ray Length gets index 6 and identifier 4;
        // in a filter without it, Ray Arc gets that same pair. The rows vector must already hold a
        // row, which the four fixed ones ensure.
        auto add = [&](const char* name, const char* kind, std::vector<double> valid, std::vector<double> slider,
                       std::vector<double> dephault, int precision, std::vector<std::string> items = {}) {
            const int index = rows.back().index + 1;
            rows.push_back({index, double(index - 2), name, kind, valid, slider, dephault, precision, items});
        };
        if (m.length) add("Ray Length", "slider", {-1000, 1000}, {-100, 100}, {0}, 2);
        if (m.arc) add("Ray Arc", "angle", none, none, {0}, -1);
        add("Ray Falloff", "slider", {0, 100}, {0, 100}, {50}, 1);
        add("Halo Alpha", "checkbox", none, none, {0}, -1);
        add("Threshold", "slider", {0, 255}, {0, 255}, {0}, 1);
        add("Color Style", "popup", none, none, {1}, -1, styles);
        add("Color", "color", none, none, {255, 255, 0, 255}, -1);
        const int mix = rows.back().index + 1;
        // Pushed directly because its identifier is the fixed 0x74 and does not follow from the
        // index.
        rows.push_back({mix, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}});
        // With Ray Length alone mix is 12, so the total is 12 + 1 + 37 + 31 = 81; with both ray
        // rows it is 82.
        const std::size_t count = std::size_t(mix + 1 + 37 + 31);
        JsonValue params;
        ExpectInfoRows(mTemp, m.name, m.name, count, rows, &params, true, 31);
        // Start of the last 31 rows. For mix 12 this is index 50, which puts Apply PixelChooser at
        // 51 and Shape at 57.
        const std::size_t chooser = std::size_t(mix + 1 + 37);
        EXPECT_EQ(params.mArray.at(chooser + 1)["name"].mString, "Apply PixelChooser");
        EXPECT_EQ(params.mArray.at(chooser + 1)["id"].mNumber, double(0x610022));
        const JsonValue& shape = params.mArray.at(chooser + 7);
        EXPECT_EQ(shape["name"].mString, "Shape");
        // Must stop the test on a mismatch, because the next line reads item 10 without a bounds
        // check.
        ASSERT_EQ(shape["items"].mArray.size(), 11u);
        EXPECT_EQ(shape["items"].mArray[10].mString, "Distance to Effect Center");

        // A second run without ExpectInfoRows, because the output flags are looked up in the plain
        // text that info prints.
        const RunResult run = RunKrvhost(mTemp, {"info", m.name, "--modules", KRVHOST_BUILT_MODULES});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        EXPECT_NE(run.mOut.find("out flags 0x4008010"), std::string::npos) << run.mOut.substr(0, 200);
    }
}

} // namespace
} // namespace krvhost_test
