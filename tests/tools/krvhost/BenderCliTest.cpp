// "KRV Bender" through the built krvhost: the parameters `info` lists row by row, and renders
// in the three depths, the integer depths within two 8-bit levels of the float one, for both
// signs of "Bend" and every "Bend Style".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

const std::vector<std::string> kStyles = {"Bend",        "Curvy",  "Triangle", "Smooth Shift", "Sharp Shift",
                                          "Pointed",     "Cupped", "Sinuous",  "Zig Zag",      "Oscillator"};

class KrvhostBender : public KrvhostDistortFixture {};

TEST_F(KrvhostBender, EachDepthBendsAlike)
{
    for (const char* bend : {"Bend=50", "Bend=-100"}) {
        SCOPED_TRACE(bend);
        ExpectDepthsAgree("KRV Bender", {bend});
    }
    for (const std::string& style : kStyles) {
        SCOPED_TRACE(style);
        ExpectDepthsAgree("KRV Bender", {"Bend=100", "Bend Style=" + style});
    }
}

TEST_F(KrvhostBender, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 1, "Point A", "point", none, none, {50, 75}, -1, {}},
        {4, 2, "Point B", "point", none, none, {50, 25}, -1, {}},
        {5, 3, "Bend Style", "popup", none, none, {1}, -1, kStyles},
        {6, 4, "Bend", "slider", {-250, 250}, {-100, 100}, {0}, 2, {}},
        {7, 5, "Absolute Value", "checkbox", none, none, {0}, -1, {}},
    };
    ExpectInfoRows(mTemp, "KRV Bender", "KRV Bender", 143, rows);
}

} // namespace
} // namespace krvhost_test
