// "KRV Razidiri Ruze" through the built krvhost: the rows `info` lists as published, and
// renders in the three depths, the integer ones within one 8-bit level of the float render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostRazidiriRuze : public KrvhostDistortFixture {};

const std::vector<double> kNone;

TEST_F(KrvhostRazidiriRuze, InfoListsTheRowsAsPublished)
{
    // Identifiers as stored: the historical ones where the filter keeps them. "Preview Mode"
    // (control 8) is a popup of the hosts without composition-window controls: krvhost plays
    // After Effects, so the host indices from "Blur Quality" on are one below the controls.
    const std::vector<InfoRow> rows = {
        {8, 0x920023, "Blur Quality", "popup", kNone, kNone, {3}, -1, {"Fast", "Standard", "Best"}},
        {9, 2, "Blur Alpha", "checkbox", kNone, kNone, {0}, -1, {}},
        {10, 0x920024, "Blur Scale", "slider", {0, 1000}, {0, 200}, {100}, 0, {}},
        {11, 1, "Gradient Mode", "popup", kNone, kNone, {1}, -1, {"Linear", "Radial"}},
        {12, 0x920025, "Gradient Cycling", "group start", kNone, kNone, {}, -1, {}},
        {13, 0x92001B, "Gradient Stretch", "slider", {-100, 100}, {-100, 100}, {0}, 0, {}},
        {14, 0x920019, "Gradient Cycle", "popup", kNone, kNone, {1}, -1, {"None", "Mirror", "Repeat"}, true},
        {15, 0x92001A, "Cycle Phase", "angle", kNone, kNone, {0}, -1, {}},
        {16, 0x920026, "", "group end", kNone, kNone, {}, -1, {}},
        {17, 0x84002A, "Gradient Ease", "slider", {-100, 100}, {-100, 100}, {0}, 0, {}},
        {18, 4, "Position 1", "point", kNone, kNone, {30, 50}, -1, {}},
        {19, 5, "Pos 1 Blur Amount", "slider", {0, 200}, {0, 50}, {20}, 0, {}},
        {20, 6, "Position 2", "point", kNone, kNone, {45, 50}, -1, {}},
        {21, 7, "Pos 2 Blur Amount", "slider", {0, 200}, {0, 50}, {0}, 0, {}},
        {22, 8, "Position 3", "point", kNone, kNone, {55, 50}, -1, {}},
        {23, 9, "Pos 3 Blur Amount", "slider", {0, 200}, {0, 50}, {0}, 0, {}},
        {24, 10, "Position 4", "point", kNone, kNone, {70, 50}, -1, {}},
        {25, 11, "Pos 4 Blur Amount", "slider", {0, 200}, {0, 50}, {10}, 0, {}},
        {26, 0x92008D, "Offset", "point", kNone, kNone, {50, 50}, -1, {}},
        {27, 15, "Layer Edge", "popup", kNone, kNone, {1}, -1, {"Mirror", "Transparent"}},
        {28, 13, "Compositing", "popup", kNone, kNone, {1}, -1,
         {"Blur", "Inverse Blur", "Matte Blur", "Matte Inverse Blur", "Key Blur", "Key Inverse Blur"}},
        {29, 0x840026, "Apply PixelChooser", "popup", kNone, kNone, {3}, -1,
         {"Pre Effect", "Post Effect", "Pre and Post Effect", "Multiply Blur Amount", "Replace Geometry"}},
        {30, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 0, {}},
    };
    JsonValue listed;
    ExpectInfoRows(mTemp, "KRV Razidiri Ruze", "KRV Razidiri Ruze", 98, rows, &listed, true, 30);
    EXPECT_EQ(listed.mArray.at(2)["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(listed.mArray.at(31)["id"].mNumber, double(0x400828));
}

TEST_F(KrvhostRazidiriRuze, EachDepthBlursAlike)
{
    const std::vector<std::vector<std::string>> settings = {
        {"Blur Quality=Fast", "Compositing=Key Blur"},
        {"Blur Quality=Standard", "Gradient Mode=Radial", "Compositing=Matte Inverse Blur"},
        {"Blur Quality=Best", "Gradient Cycle=Mirror", "Compositing=Matte Blur"},
        {"Blur Quality=Best", "Gradient Cycle=Repeat", "Compositing=Key Inverse Blur", "Blur Alpha=on"},
        {"Blur Quality=Fast", "Gradient Ease=100", "Layer Edge=Transparent"},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.front() + " " + s.back());
        ExpectDepthsAgree("KRV Razidiri Ruze", s, {}, 1);
    }
}

}  // namespace
}  // namespace krvhost_test
