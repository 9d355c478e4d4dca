// "KRV Vova Ziza" through the built krvhost: the rows `info` lists as published, and renders
// in the three depths, the integer ones within one 8-bit level of the float render (the ramps
// of the test picture blur into themselves, so each setting also writes a matte or a preview
// or blurs the edges in).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostVovaZiza : public KrvhostDistortFixture {};

const std::vector<double> kNone;

TEST_F(KrvhostVovaZiza, InfoListsTheRowsAsPublished)
{
    // Identifiers as stored: the historical ones where the filter keeps them.
    const std::vector<InfoRow> rows = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {9, 0x920027, "Spot Shape", "group start", kNone, kNone, {}, -1, {}},
        {10, 3, "Preview Mode", "popup", kNone, kNone, {1}, -1, {"Off", "View Gradient", "Mask Gradient"}, true},
        {11, 0x920029, "Spot Shape", "popup", kNone, kNone, {3}, -1,
         {"Triangle", "Quadrilateral", "Ellipse", "Circle", "Rectangle", "Parallelogram"}, true},
        {12, 4, "Position 1", "point", kNone, kNone, {50, 50}, -1, {}},
        {13, 5, "Position 2", "point", kNone, kNone, {69, 80}, -1, {}},
        {14, 6, "Position 3", "point", kNone, kNone, {88, 50}, -1, {}},
        {15, 7, "Position 4", "point", kNone, kNone, {52, 10}, -1, {}},
        {16, 0x92008D, "Offset", "point", kNone, kNone, {50, 50}, -1, {}},
        {17, 8, "Border Width", "slider", {0, 1000}, {0, 100}, {30}, 1, {}},
        {18, 9, "Border Position", "popup", kNone, kNone, {2}, -1, {"Inside", "Centered", "Outside"}},
        {19, 10, "Spot Angle", "angle", kNone, kNone, {0}, -1, {}},
        {20, 11, "Rotate About", "popup", kNone, kNone, {1}, -1, {"Center", "Point1", "Point2", "Point3", "Point4"}},
        {21, 0x920036, "Corner Rounding", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
        {22, 0x920028, "", "group end", kNone, kNone, {}, -1, {}},
        {23, 0x920023, "Blur Quality", "popup", kNone, kNone, {3}, -1, {"Fast", "Standard", "Best"}},
        {24, 1, "Blur Amount", "slider", {0, 200}, {0, 50}, {20}, 1, {}},
        {25, 2, "Blur Alpha", "checkbox", kNone, kNone, {0}, -1, {}},
        {26, 12, "Composite Options", "popup", kNone, kNone, {1}, -1,
         {"Blur", "Inverse Blur", "Matte Blur", "Matte Inverse Blur", "Key Blur", "Key Inverse Blur"}},
        {27, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    JsonValue listed;
    ExpectInfoRows(mTemp, "KRV Vova Ziza", "KRV Vova Ziza", 96, rows, &listed, true, 31);
    EXPECT_EQ(listed.mArray.at(66)["id"].mNumber, double(0x610022));
    std::vector<std::string> items;
    for (const JsonValue& item : listed.mArray.at(66)["items"].mArray) items.push_back(item.mString);
    EXPECT_EQ(items, (std::vector<std::string>{"Post-Effect", "Pre-Effect", "Both"}));
}

TEST_F(KrvhostVovaZiza, EachDepthBlursAlike)
{
    const std::vector<std::vector<std::string>> settings = {
        {"Blur Quality=Fast", "Blur Amount=40", "Composite Options=Key Blur"},
        {"Blur Quality=Standard", "Blur Amount=40", "Composite Options=Inverse Blur"},
        {"Blur Quality=Best", "Blur Amount=40", "Composite Options=Matte Blur"},
        {"Blur Quality=Best", "Blur Amount=40", "Composite Options=Key Inverse Blur", "Blur Alpha=on"},
        {"Preview Mode=View Gradient"},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.front() + " " + s.back());
        ExpectDepthsAgree("KRV Vova Ziza", s, {}, 1);
    }
}

}  // namespace
}  // namespace krvhost_test
