// "KRV Veruz Oriz" through the built krvhost: the rows `info` lists as published, and renders
// in the three depths: the integer ones within one 8-bit level of the float render for the
// opaque ramp in "Normal"; a few levels where the integer builds' own arithmetic departs from
// float (straight colour divided back out of the premultiplied 8-bit interpolation at low
// opacity, a ramp compressed twenty times, an apply mode's rounding on top of the ramp's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostVeruzOriz : public KrvhostDistortFixture {};

const std::vector<double> kNone;

TEST_F(KrvhostVeruzOriz, InfoListsTheRowsAsPublished)
{
    // Identifiers as stored: the historical ones where the filter keeps them. "Preview Mode"
    // (control 8) is a popup of the hosts without composition-window controls, and three of
    // the Beat Reactor's rows are not declared to After Effects: 170 rows listed.
    const std::vector<InfoRow> rows = {
        {8, 0x920012, "Ramp Style", "popup", kNone, kNone, {1}, -1, {"RGB", "RGBA", "RGBA with Apply Modes", "A"}, true},
        {9, 1, "Ramp Geometry", "popup", kNone, kNone, {1}, -1, {"Linear", "Radial"}},
        {10, 0x920025, "Ramp Cycling", "group start", kNone, kNone, {}, -1, {}},
        {11, 0x92001B, "Ramp Stretch", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {12, 0x920019, "Ramp Cycle", "popup", kNone, kNone, {1}, -1, {"None", "Mirror", "Repeat"}, true},
        {13, 0x92001A, "Cycle Phase", "angle", kNone, kNone, {0}, -1, {}},
        {14, 0x920026, "", "group end", kNone, kNone, {}, -1, {}},
        {15, 0x84002A, "Ramp Ease", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {16, 2, "Position 1", "point", kNone, kNone, {20, 50}, -1, {}},
        {17, 3, "Color 1", "color", kNone, kNone, {45, 18, 130, 255}, -1, {}},
        {18, 0x92000E, "Opacity 1", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {19, 4, "Position 2", "point", kNone, kNone, {40, 50}, -1, {}},
        {20, 5, "Color 2", "color", kNone, kNone, {239, 2, 31, 255}, -1, {}},
        {21, 0x92000F, "Opacity 2", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {22, 6, "Position 3", "point", kNone, kNone, {60, 50}, -1, {}},
        {23, 7, "Color 3", "color", kNone, kNone, {255, 239, 1, 255}, -1, {}},
        {24, 0x920010, "Opacity 3", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {25, 8, "Position 4", "point", kNone, kNone, {80, 50}, -1, {}},
        {26, 9, "Color 4", "color", kNone, kNone, {212, 251, 150, 255}, -1, {}},
        {27, 0x920011, "Opacity 4", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {28, 0x92008D, "Offset", "point", kNone, kNone, {50, 50}, -1, {}},
        {29, 0x920017, "Ramp Noise", "group start", kNone, kNone, {}, -1, {}},
        {30, 10, "Noise Amount", "slider", {0, 2000}, {0, 100}, {0}, 1, {}},
        {31, 11, "Noise Blur", "slider", {0, 200}, {0, 100}, {0}, 1, {}},
        {32, 12, "Noise Frequency", "slider", {0, 50}, {0, 10}, {0}, 1, {}},
        {33, 13, "Noise Channel", "popup", kNone, kNone, {4}, -1,
         {"None", "RGBA", "RGB", "RGBA mono", "RGB mono", "Alpha", "Red", "Green", "Blue"}},
        {34, 0x920018, "", "group end", kNone, kNone, {}, -1, {}},
        {36, 0x840026, "Apply PixelChooser", "popup", kNone, kNone, {1}, -1, {"Post Mask", "Replace Geometry"}},
        {37, 15, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    JsonValue listed;
    ExpectInfoRows(mTemp, "KRV Veruz Oriz", "KRV Veruz Oriz", 173, rows, &listed, true, 30);
    EXPECT_EQ(listed.mArray.at(2)["id"].mNumber, double(0x9B0005));
    EXPECT_EQ(listed.mArray.at(35)["id"].mNumber, double(14));  // "Apply Mode"
    EXPECT_EQ(listed.mArray.at(38)["id"].mNumber, double(0x400828));
}

TEST_F(KrvhostVeruzOriz, EachDepthDrawsTheSameRamp)
{
    const struct {
        std::vector<std::string> settings;
        long tolerance;
    } cases[] = {
        {{"Ramp Style=RGB"}, 1},
        {{"Ramp Style=RGB", "Ramp Geometry=Radial", "Ramp Cycle=Mirror", "Cycle Phase=90"}, 1},
        {{"Ramp Style=RGBA", "Opacity 2=30", "Ramp Geometry=Radial"}, 6},
        {{"Ramp Style=RGBA with Apply Modes", "Apply Mode=Screen", "Ramp Cycle=Mirror", "Cycle Phase=90"}, 3},
        {{"Ramp Style=A", "Opacity 3=10", "Ramp Cycle=Repeat", "Ramp Stretch=-100"}, 2},
        {{"Ramp Style=RGB", "Ramp Ease=100", "Apply Mode=Multiply"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.front() + " " + c.settings.back());
        ExpectDepthsAgree("KRV Veruz Oriz", c.settings, {}, c.tolerance);
    }
}

}  // namespace
}  // namespace krvhost_test
