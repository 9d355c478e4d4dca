// "KRV Advanced 3D" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths (also with motion blur over a keyed turn), the integer depths
// within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Compares renders across depths and checks the parameter listing, both by handing tables to
// shared helpers that do the running and comparing. The class adds nothing to its base; it gives
// these tests a group name of their own. The two tests share no data and can run in either order.
class KrvhostAdvanced3D : public KrvhostDistortFixture {};

TEST_F(KrvhostAdvanced3D, EachDepthDrawsTheCardAlike)
{
    // The turn of 150 degrees goes past edge-on, so the card shows its back. The last case keys "Y
    // Rot" from 0 at frame 0 to 40 at frame 1, which gives the motion blur a movement to work on.
    const std::vector<std::vector<std::string>> cases = {
        {"Y Rot=30", "X Rot=20", "Diffuse=0.6", "Light Depth=0.3"},
        {"Y Rot=150", "Render=Full"},
        {"Z Rot=40", "Camera Lens Angle=100", "Anchor Point Z=0.5", "Position Z=0.3"},
        {"Y Rot@0f=0", "Y Rot@1f=40", "Motion Blur=On", "Diffuse=0.4"},
    };
    for (const auto& settings : cases) {
        // A case needs at least two settings, since the second is read here without a size check.
        SCOPED_TRACE(settings.front() + ", " + settings[1]);
        ExpectDepthsAgree("KRV Advanced 3D", settings);
    }
}

TEST_F(KrvhostAdvanced3D, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // Valid range and slider range are separate: "Position X" accepts -10000 to 10000 while its
    // slider spans -2 to 2.
    const std::vector<double> side{-10000, 10000}, sideSlider{-2, 2}, turn{-360, 360};
    // Rows start at index 2 and carry the index, id, name, kind, valid range, slider range and
    // default, with a popup's items last. Popup defaults count from 1, so the 3 of "Motion Blur"
    // is "Use Host Settings". The default of "Roughness" is 0.01 cut to 16.16 fixed point: 0.01 *
    // 65536 = 655.36, and 655 / 65536 = 0.0099945068359375.
    ExpectInfoRows(mTemp, "KRV Advanced 3D", "KRV Advanced 3D", 25,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 2, "Anchor Point", "point", none, none, {50, 50}, -1, {}},
                    {4, 3, "Anchor Point Z", "slider", side, sideSlider, {0}, 2, {}},
                    {5, 4, "Position X", "slider", side, sideSlider, {0}, 2, {}},
                    {6, 5, "Position Y", "slider", side, sideSlider, {0}, 2, {}},
                    {7, 6, "Position Z", "slider", side, {0, 10}, {0}, 2, {}},
                    {8, 0x8E008D, "Offset", "point", none, none, {50, 50}, -1, {}},
                    {9, 7, "X Rot", "angle", none, none, {0}, -1, {}},
                    {10, 8, "Y Rot", "angle", none, none, {0}, -1, {}},
                    {11, 9, "Z Rot", "angle", none, none, {0}, -1, {}},
                    {12, 10, "Alternate Rotation", "checkbox", none, none, {0}, -1, {}},
                    {13, 11, "Camera Lens Angle", "slider", {0, 179}, {0, 90}, {45}, 2, {}},
                    {14, 12, "Render", "popup", none, none, {1}, -1, {"Full", "Front", "Back"}},
                    {15, 0x8E00A9, "Alternate Back Face", "layer", none, none, {0}, -1, {}},
                    {16, 13, "Light Direction", "angle", none, none, {-45}, -1, {}},
                    {17, 14, "Light Depth", "slider", {-1, 1}, {-1, 1}, {0}, 3, {}},
                    {18, 15, "Ambient", "slider", {0, 0.5}, {0, 0.5}, {0.5}, 3, {}},
                    {19, 16, "Diffuse", "slider", {0, 1}, {0, 1}, {0}, 3, {}},
                    {20, 17, "Specular", "slider", {0, 1}, {0, 1}, {0.5}, 3, {}},
                    {21, 18, "Roughness", "slider", {0, 0.5}, {0, 0.25}, {0.0099945068359375}, 3, {}},
                    {22, 0x7B001E, "Motion Blur", "popup", none, none, {3}, -1, {"On", "Off", "Use Host Settings"}},
                    {23, 0x7A0070, "Shutter Angle", "slider", {0, 720}, {0, 360}, {180}, 1, {}},
                    {24, 0x8E0074, "Motion Blur Quality", "popup", none, none, {3}, -1,
                     {"Low", "Good", "High", "Extreme"}}},
                   nullptr, false);
}

} // namespace
} // namespace krvhost_test
