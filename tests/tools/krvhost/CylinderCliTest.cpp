// "KRV Cylinder" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class KrvhostCylinder : public KrvhostDistortFixture {};

TEST_F(KrvhostCylinder, EachDepthWrapsAlike)
{
    // Each inner list is the settings for one comparison, written as name=value, with popup
    // entries given by label. Radius=1 repeats the listed default, so the first case is the plain
    // one.
    const std::vector<std::vector<std::string>> cases = {
        {"Radius=1"},
        {"Rotation Y=60", "Rotation X=20"},
        {"Rotation Y=60", "Diffuse=0.4", "Light Depth=0.3"},
        {"Render=Inside", "Rotation Y=-40"},
        {"Render=Outside", "Radius=0.5", "Position X=0.3", "Camera Lens Angle=90"},
    };
    for (const auto& settings : cases) {
        // The second setting is added because two cases both begin with Rotation Y=60 and a
        // failure could not be told apart by the first alone. front() needs every list to hold at
        // least one setting.
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Cylinder", settings);
    }
}

TEST_F(KrvhostCylinder, InfoListsTheRowsAsPublished)
{
    // Stands in for both ranges in the rows that have none: checkbox, point, angle and popup.
    const std::vector<double> none;
    // Rows are compared by position and id together, so adding or moving a parameter shifts the
    // numbers after it. Offset has a large id outside the run, which is why Position Z is row 6
    // with id 5 but Rotation X is row 8 with id 6. In slider rows the second range lies within the
    // first. The Roughness default is 4915/65536, since 0.075 times 65536 is 4915.2 and the
    // fraction is lost.
    ExpectInfoRows(mTemp, "KRV Cylinder", "KRV Cylinder", 56,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 2, "Radius", "slider", {0, 10000}, {0, 2}, {1}, 2, {}},
                    {4, 3, "Position X", "slider", {-10000, 10000}, {-2, 2}, {0}, 2, {}},
                    {5, 4, "Position Y", "slider", {-10000, 10000}, {-2, 2}, {0}, 2, {}},
                    {6, 5, "Position Z", "slider", {-10000, 10000}, {0, 10}, {0}, 2, {}},
                    {7, 0x8E008D, "Offset", "point", none, none, {50, 50}, -1, {}},
                    {8, 6, "Rotation X", "angle", none, none, {0}, -1, {}},
                    {9, 7, "Rotation Y", "angle", none, none, {0}, -1, {}},
                    {10, 8, "Rotation Z", "angle", none, none, {0}, -1, {}},
                    {11, 9, "Camera Lens Angle", "slider", {0, 179}, {0, 90}, {45}, 2, {}},
                    {12, 10, "Render", "popup", none, none, {1}, -1, {"Full", "Outside", "Inside"}},
                    {13, 11, "Light Direction", "angle", none, none, {-45}, -1, {}},
                    {14, 12, "Light Depth", "slider", {-1, 1}, {-1, 1}, {0}, 3, {}},
                    {15, 13, "Ambient", "slider", {0, 0.5}, {0, 0.5}, {0.5}, 3, {}},
                    {16, 14, "Diffuse", "slider", {0, 1}, {0, 1}, {0}, 3, {}},
                    {17, 15, "Specular", "slider", {0, 1}, {0, 1}, {0.5}, 3, {}},
                    // The host's fixed point holds the single-precision 0.075 as this.
                    {18, 16, "Roughness", "slider", {0, 0.5}, {0, 0.25}, {0.0749969482421875}, 3, {}}},
                   nullptr, false);
}

} // namespace
} // namespace krvhost_test
