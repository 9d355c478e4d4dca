// "KRV Jaws" and "KRV Image Wipe" through the built krvhost: the rows `info` lists against the
// published tables, with the controls stored under earlier numbers, and the wipes in the
// three depths against float in alpha (Image Wipe with the second picture as its gradient).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "TransitionCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostChooserWipes : public KrvhostDistortFixture {
protected:
    JsonValue Listed(const char* filter) { return ListedParams(mTemp, filter); }

    // The largest alpha difference of the integer depths from float, and how many pixels the
    // float render took away.
    void ExpectDepthsWipeAlike(const char* filter, const std::vector<std::string>& settings,
                               const std::vector<std::string>& extra, double tolerance)
    {
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, filter, mTemp / "in.png", settings, depth, extra));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        EXPECT_LE(LargestLevelDifference(renders[0], renders[2]), tolerance);
        EXPECT_LE(LargestLevelDifference(renders[1], renders[2]), tolerance);
        long wiped = 0;
        for (std::size_t i = 3; i < renders[2].size(); i += 4) wiped += renders[2][i] < 255;
        EXPECT_GT(wiped, long(mPicture.size() / 4 / 20)) << "the wipe takes away part of the layer";
    }
};

const std::vector<double> kNone;

TEST_F(KrvhostChooserWipes, JawsListsItsRows)
{
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {3, 0x710038, "Animation", "popup", kNone, kNone, {2}, -1, {"Auto", "Pct. Done"}, true},
        {11, 1, "Percent Done", "slider", {0, 1}, {0, 1}, {0}, 2, {}},
        {12, 2, "Center", "point", kNone, kNone, {50, 50}, -1, {}},
        {13, 3, "Rotation", "angle", kNone, kNone, {0}, -1, {}},
        {14, 4, "Height", "slider", {0, 1}, {0, 1}, {0.125}, 1, {}},
        {15, 5, "Width", "slider", {2, 50}, {5, 25}, {10}, 2, {}},
        {16, 6, "Transition Type", "popup", kNone, kNone, {1}, -1, {"Spikes", "RoboJaw", "Block"}},
        {17, 0x8E00AD, "Drop Shadow On", "checkbox", kNone, kNone, {0}, -1, {}, true},
        {25, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    const JsonValue params = Listed("KRV Jaws");
    ASSERT_EQ(params.mArray.size(), 56u);
    EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
    ExpectListedRows(params, rows);
    EXPECT_EQ(params.mArray[26]["name"].mString, "PixelChooser");
}

TEST_F(KrvhostChooserWipes, ImageWipeListsItsRows)
{
    const std::vector<InfoRow> rows = {
        {3, 0x710038, "Animation", "popup", kNone, kNone, {2}, -1, {"Auto", "Pct. Done"}, true},
        {11, 1, "Percent Done", "slider", {0, 1}, {0, 1}, {0}, 2, {}},
        {12, 2, "Border Softness", "slider", {0, 2}, {0, 1}, {0.1}, 3, {}},
        {13, 3, "Auto Softness", "checkbox", kNone, kNone, {0}, -1, {}},
        {14, 4, "Gradient Softness", "slider", {0, 100}, {0, 25}, {0}, 2, {}},
        {15, 5, "Gradient", "layer", kNone, kNone, kNone, -1, {}},
        {16, 6, "Gradient Channel", "popup", kNone, kNone, {5}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {17, 7, "Inverse Gradient", "checkbox", kNone, kNone, {0}, -1, {}},
        {26, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {27, 0x71009E, "Apply PixelChooser", "popup", kNone, kNone, {1}, -1, {"Mix with Original", "Gradient"}, true},
    };
    const JsonValue params = Listed("KRV Image Wipe");
    ASSERT_EQ(params.mArray.size(), 58u);
    ExpectListedRows(params, rows);
    EXPECT_EQ(params.mArray[28]["name"].mString, "PixelChooser");
}

TEST_F(KrvhostChooserWipes, EachDepthWipesAlike)
{
    for (const char* type : {"Spikes", "RoboJaw", "Block"})
        ExpectDepthsWipeAlike("KRV Jaws",
                              {"Animation=Pct. Done", "Percent Done=0.3", std::string("Transition Type=") + type,
                               "Rotation=20"},
                              {}, 1.0);
    // The band's slope 1 / (softness + 0.001) magnifies the integer builds' quantised gradient:
    // a band one unit wide keeps them within a level.
    ExpectDepthsWipeAlike("KRV Image Wipe", {"Animation=Pct. Done", "Percent Done=0.5", "Border Softness=1"},
                          {"--layer", "Gradient=@reveal"}, 1.0);
}

} // namespace
} // namespace krvhost_test
