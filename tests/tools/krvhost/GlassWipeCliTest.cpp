// "KRV Glass Wipe" through the built krvhost: the rows `info` lists against the published
// table, and the wipe in the three depths against float (within 3 levels: the light's noise is
// added per level).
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

class KrvhostGlassWipe : public KrvhostDistortFixture {};

const std::vector<double> kNone;

TEST_F(KrvhostGlassWipe, ListsItsRows)
{
    const std::vector<InfoRow> rows = {
        {3, 0x710038, "Animation", "popup", kNone, kNone, {2}, -1, {"Auto", "Pct. Done"}, true},
        {4, 3, "Percent Done", "slider", {0, 100}, {0, 100}, {0}, 2, {}},
        {12, 1, "Layer to Reveal", "layer", kNone, kNone, kNone, -1, {}},
        {13, 2, "Gradient Layer", "layer", kNone, kNone, kNone, -1, {}},
        {14, 0x860002, "Channel", "popup", kNone, kNone, {6}, -1,
         {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
        {15, 5, "Smoothness", "slider", {2, 1000}, {5, 25}, {10}, 2, {}},
        {16, 4, "Displacement", "slider", {-1024, 1024}, {-50, 50}, {25}, 2, {}},
        {18, 0x840005, "Direction", "angle", kNone, kNone, {-45}, -1, {}},
        {20, 0x84000E, "Specular Intensity", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
        {21, 0x840010, "Metallic", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
    };
    const JsonValue params = ListedParams(mTemp, "KRV Glass Wipe");
    ASSERT_EQ(params.mArray.size(), 23u);
    ExpectListedRows(params, rows);
}

// On channels every depth reads exactly, at shares whose threshold falls between two 8-bit
// levels. (Lightness and luminance are weighted sums, truncated to a level in the integer
// builds: on a smooth gradient the level below moves the border by a pixel, and the sharp
// highlight with it.)
TEST_F(KrvhostGlassWipe, EachDepthRendersAlike)
{
    ExpectDepthsAgree("KRV Glass Wipe", {"Animation=Pct. Done", "Percent Done=37", "Channel=Red"},
                      {"--layer", "Layer to Reveal=@reveal"}, 3);
    ExpectDepthsAgree("KRV Glass Wipe", {"Animation=Pct. Done", "Percent Done=68", "Displacement=-40", "Channel=Green"},
                      {"--layer", "Layer to Reveal=@reveal"}, 3);
}

} // namespace
} // namespace krvhost_test
