// "KRV Slant" and "KRV Slant Matte" through the built krvhost: the parameters `info` lists row
// by row, and renders in the three depths, the integer depths within two 8-bit levels of the
// float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks the two slant filters side by side, since they share most of their parameters. One table
// pairs each filter name with settings for the depth comparison. SlantRows builds the expected
// parameter rows for both, starting from the plain filter's list and adapting it for the matte
// one.
class KrvhostSlantFilters : public KrvhostDistortFixture {};

TEST_F(KrvhostSlantFilters, EachDepthSlantsAlike)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
    };
    const Case cases[] = {
        {"KRV Slant", {"Slant=0.5"}},
        {"KRV Slant", {"Slant=-1", "Height=0.6"}},
        {"KRV Slant", {"Height=-0.5", "Floor=28,21"}},
        {"KRV Slant", {"Slant=0.3", "Height=0.8", "Undistort=40"}},
        {"KRV Slant Matte", {}},
        {"KRV Slant Matte", {"Slant=1"}},
        {"KRV Slant Matte", {"Height=0.5", "Matte Color=200,40,40"}},
        {"KRV Slant Matte", {"Slant=-0.4", "Height=-1", "Floor=28,21", "Undistort=30"}},
    };
    for (const Case& c : cases) {
        // The matte filter is also run with no settings, and front() on an empty vector is
        // undefined, hence the test for empty.
        SCOPED_TRACE(std::string(c.filter) + " " + (c.settings.empty() ? "defaults" : c.settings.front()));
        ExpectDepthsAgree(c.filter, c.settings);
    }
}

std::vector<InfoRow> SlantRows(bool matte)
{
    const std::vector<double> none;
    std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 1, "Slant", "slider", {-100, 100}, {-1, 1}, {0}, 3, {}},
        {4, 2, "Floor", "point", none, none, {50, 100}, -1, {}},
        {5, 3, "Height", "slider", {-10, 10}, {0, 1}, {1}, 3, {}},
        {6, 0x7A0008, "Undistort", "slider", {-10000, 10000}, {0, 100}, {0}, 1, {}},
    };
    if (matte) {
        // Undistort moves from index 6 to 7 to make room for Matte Color, and its limits are 1000
        // here, not 10000.
        rows.back() = {7, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}};
        // Inserting before the last element keeps the indices rising: 5, then Matte Color at 6,
        // then Undistort at 7. It relies on the replacement above having been made at the back.
        rows.insert(rows.end() - 1, {6, 4, "Matte Color", "color", none, none, {64, 64, 64, 255}, -1, {}});
    }
    return rows;
}

TEST_F(KrvhostSlantFilters, InfoListsTheRowsAsPublished)
{
    ExpectInfoRows(mTemp, "KRV Slant", "KRV Slant", 74, SlantRows(false));
    // The second name is spelled without a space before Matte, unlike the filter name beside it.
    // The number is one higher than for the plain filter, whose table is one row shorter.
    ExpectInfoRows(mTemp, "KRV Slant Matte", "KRV SlantMatte", 75, SlantRows(true));
}

} // namespace
} // namespace krvhost_test
