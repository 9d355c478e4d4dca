// "KRV Sphere" through the built krvhost: the parameters `info` lists row by row, and renders
// in the three depths (also with a reflection map), the integer depths within two 8-bit
// levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Drives the effect from outside and judges it by the image samples and the parameter list that
// come back. Each test works in the fixture's temporary folder mTemp, with in.png as the input and
// the size of mPicture as the sample count a render must have. Plain settings go through the
// shared depth comparison, while the map test gathers its own renders because it needs the float
// result again for a second check.
class KrvhostSphere : public KrvhostDistortFixture {};

TEST_F(KrvhostSphere, EachDepthRendersTheBallAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Rotation Y=45"},
        {"Rotation X=30", "Rotation Z=-20", "Radius=1.2", "Offset=20,25"},
        {"Render=Back Only", "Light Direction=120"},
        {"Reflective=0.6", "Rotation Y=90"},
        {"Enable Internal Shadows=on", "Enable Transparency Falloff=on", "Radius=2"},
    };
    for (const auto& settings : cases) {
        // A case may hold a single setting, so the second is read only when it exists. The trace
        // tells which case failed, for example "Rotation X=30, Rotation Z=-20".
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Sphere", settings);
    }
}

TEST_F(KrvhostSphere, EachDepthReflectsTheMapAlike)
{
    std::vector<float> map;
    // Samples go in row by row, four to a pixel, 8400 in all. Red climbs from 0 in the top row to
    // 1 in row 29, and green is a sawtooth that restarts every ten columns: at x=13 it is 3/9.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) {
            map.push_back(float(y) / 29.0f);
            map.push_back(float(x % 10) / 9.0f);
            map.push_back(0.3f);
            map.push_back(1.0f);
        }
    ASSERT_TRUE(WriteTestImage(mTemp / "map.png", 70, 30, 4, OIIO::TypeDesc::UINT8, map));
    const std::vector<std::string> layer = {"--layer", "Reflection Map=" + std::string(mTemp / "map.png")};
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"}) {
        renders.push_back(RenderLevels(mTemp, "KRV Sphere", mTemp / "in.png", {"Reflective=0.7"}, depth, layer));
        // An assertion, not an expectation: an empty or short render must end the test before the
        // loop below indexes the three renders together.
        ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
    }
    long largest = 0;
    // Index 2 is the float render, since the depths ran in the order 8, 16, float. The worst
    // sample of both integer renders decides: differences of 1 and 3 give 3, which fails.
    for (std::size_t i = 0; i < renders[2].size(); ++i)
        for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)].at(i) - renders[2][i]));
    EXPECT_LE(largest, 2);
    // The depths would also agree if each of them ignored the layer. This control render has the
    // same settings without the map, and at least one sample must differ.
    const std::vector<long> noise = RenderLevels(mTemp, "KRV Sphere", mTemp / "in.png", {"Reflective=0.7"}, "float");
    EXPECT_NE(noise, renders[2]) << "the map replaces the noise";
}

TEST_F(KrvhostSphere, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Sphere", "KRV Sphere", 56,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Rotation X", "angle", none, none, {0}, -1, {}},
                    {4, 2, "Rotation Y", "angle", none, none, {0}, -1, {}},
                    {5, 3, "Rotation Z", "angle", none, none, {0}, -1, {}},
                    {6, 4, "Radius", "slider", {0, 100}, {0, 2}, {0.5}, 2, {}},
                    {7, 5, "Offset", "point", none, none, {50, 50}, -1, {}},
                    {8, 6, "Render", "popup", none, none, {1}, -1, {"Front & Back", "Front Only", "Back Only"}},
                    {9, 7, "Light Direction", "angle", none, none, {-45}, -1, {}},
                    {10, 8, "Light Depth", "slider", {-20, 20}, {-1, 1}, {0.5}, 3, {}},
                    {11, 9, "Ambient", "slider", {0, 0.5}, {0, 0.5}, {0.0625}, 3, {}},
                    {12, 10, "Diffuse", "slider", {0, 1}, {0, 1}, {0.5}, 3, {}},
                    {13, 11, "Specular", "slider", {0, 1}, {0, 1}, {0.5}, 3, {}},
                    // The host keeps sliders in 16.16 fixed point: 0.0039 becomes 255/65536.
                    {14, 12, "Roughness", "slider", {255.0 / 65536, 0.25}, {255.0 / 65536, 0.25}, {0.03125}, 3, {}},
                    {15, 13, "Reflective", "slider", {0, 1}, {0, 1}, {0}, 3, {}},
                    // A layer lists no default.
                    {16, 14, "Reflection Map", "layer", none, none, {0}, -1, {}},
                    {17, 15, "Enable Internal Shadows", "checkbox", none, none, {0}, -1, {}},
                    {18, 16, "Enable Transparency Falloff", "checkbox", none, none, {0}, -1, {}}},
                   &params, false);
    // The rows above end at index 18, so these two later entries are checked by identifier alone.
    EXPECT_EQ(params.mArray[19]["id"].mNumber, double(0x400828));
    EXPECT_EQ(params.mArray[55]["id"].mNumber, double(0x400829));
}

} // namespace
} // namespace krvhost_test
