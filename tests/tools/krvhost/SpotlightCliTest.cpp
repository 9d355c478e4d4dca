// "KRV Spotlight" through the built krvhost: the parameters `info` lists row by row (the
// stored identifiers of earlier versions), the host's output flags, and the light alone and a
// gel added from a layer file in the three depths within two 8-bit levels of float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostSpotlight : public KrvhostDistortFixture {};

TEST_F(KrvhostSpotlight, EachDepthLightsAlike)
{
    ExpectDepthsAgree("KRV Spotlight", {"Render=Light Only", "Cone Angle=25"});
    ExpectDepthsAgree("KRV Spotlight", {"Render=Gel Add", "Cone Angle=25", "Intensity=2"},
                      {"--layer", "Gel Layer=" + (mTemp / "in.png")});
}

TEST_F(KrvhostSpotlight, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> modes = {"Light Only", "Light Add", "Light Add+", "Light Shadow", "(-",
                                            "Gel Only",   "Gel Add",   "Gel Add+",   "Gel Shadow"};
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 1, "From", "point", none, none, {90, 10}, -1, {}},
        {4, 2, "To", "point", none, none, {50, 50}, -1, {}},
        {5, 0x90000F, "Offset", "point", none, none, {50, 50}, -1, {}},
        {6, 3, "Height", "slider", {0, 1}, {0, 1}, {0.5}, 1, {}},
        {7, 4, "Cone Angle", "slider", {0, 360}, {1, 30}, {10}, 1, {}},
        {8, 5, "Edge Softness", "slider", {0, 1}, {0, 1}, {0.25}, 1, {}},
        {9, 7, "Intensity", "slider", {0, 2}, {0, 2}, {0.75}, 3, {}},
        {10, 8, "Render", "popup", none, none, {4}, -1, modes},
        {11, 6, "Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
        {13, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Spotlight", "KRV Spotlight", 81, rows, &params, true, 30);
    const JsonValue& gel = params.mArray.at(12);
    EXPECT_EQ(gel["name"].mString, "Gel Layer");
    EXPECT_EQ(gel["kind"].mString, "layer");
    EXPECT_EQ(gel["id"].mNumber, 9.0);
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Spotlight", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("out flags 0x4008010"), std::string::npos) << run.mOut.substr(0, 200);
}

} // namespace
} // namespace krvhost_test
