// "KRV Water Waves", "KRV EZ Lazy Waves" and "KRV EZ Ripples" through the built krvhost: the
// parameters `info` lists row by row, and renders in the three depths, the integer depths
// within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks three wave filters in two ways: renders compared across depths at chosen settings, and
// parameter rows compared with tables built below. The tables are put together from shared
// constants, so a row common to the filters is written once and only its place is adjusted. The
// two EZ filters share one builder that takes the defaults in which they differ. A failing render
// is named through SCOPED_TRACE, as one loop runs all the cases.
class KrvhostWavesFilters : public KrvhostDistortFixture {};

TEST_F(KrvhostWavesFilters, EachDepthRendersTheWavesAlike)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
    };
    // An empty settings list renders the filter at its defaults, so each of the three is covered
    // both untouched and with changed controls.
    const Case cases[] = {
        {"KRV Water Waves", {}},
        {"KRV Water Waves", {"Spotlight Intensity=100", "Spotlight=30,22", "Amplitude=60", "Reflections=40"}},
        {"KRV Water Waves", {"Spotlight Intensity=100", "View Texture=X Y Independent", "Number of Waves=20"}},
        {"KRV EZ Lazy Waves", {}},
        {"KRV EZ Lazy Waves", {"Average Direction=90", "Edge Treatment=Reflect", "Undistort=30"}},
        {"KRV EZ Ripples", {}},
        {"KRV EZ Ripples", {"Speed of Waves=60", "Edge Treatment=Transparent", "Random Seed=7"}},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, hence the word "defaults" for those cases. The
        // last case is traced as "KRV EZ Ripples Speed of Waves=60".
        SCOPED_TRACE(std::string(c.filter) + " " + (c.settings.empty() ? "defaults" : c.settings.front()));
        ExpectDepthsAgree(c.filter, c.settings);
    }
}

// Objects at namespace scope are initialised in the order they are defined within a file. This one
// and kEdgeItems must stay above the rows that copy them.
const std::vector<double> kNone;
const std::vector<std::string> kEdgeItems = {"Repeat", "Reflect", "Transparent"};
const InfoRow kShowOverlay = {2, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}};
// Place 0 is only a filler: the row comes at a different place in each table, and the builders set
// it after adding the row.
const InfoRow kUndistort = {0, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}};

std::vector<InfoRow> WaterWavesRows()
{
    const std::vector<double> black = {0, 0, 0, 255};
    std::vector<InfoRow> rows = {
        kShowOverlay,
        {3, 1, "Number of Waves", "slider", {0, 100}, {1, 10}, {5}, 0, {}},
        {4, 2, "Amplitude", "slider", {-10000, 10000}, {0, 100}, {30}, 1, {}},
        {5, 3, "Speed of Waves", "slider", {-1000, 10000}, {0, 100}, {20}, 1, {}},
        {6, 4, "Average Direction", "angle", kNone, kNone, {45}, -1, {}},
        {7, 5, "Direction Spread", "angle", kNone, kNone, {90}, -1, {}},
        {8, 6, "Average Wavelength", "slider", {2, 1000}, {5, 100}, {20}, 1, {}},
        {9, 7, "Wavelength Spread", "slider", {0, 1000}, {0, 90}, {45}, 1, {}},
        {10, 0x8E0044, "Edge Treatment", "popup", kNone, kNone, {1}, -1, kEdgeItems},
        {11, 0x8E00B1, "View Texture", "popup", kNone, kNone, {1}, -1, {"Off", "X Y Combined", "X Y Independent"}},
        {12, 8, "Spotlight", "point", kNone, kNone, {65, 65}, -1, {}},
        {13, 9, "Spotlight Color", "color", kNone, kNone, {150, 255, 255, 255}, -1, {}},
        {14, 0x8E0038, "Spotlight Intensity", "slider", {0, 2000}, {0, 300}, {100}, 1, {}},
        {15, 10, "Spotlight Focus", "popup", kNone, kNone, {3}, -1,
         {"Hard Edge", "Broad", "Normal", "Narrow", "Laser", "Manual"}, true},
        {16, 0x8E0039, "Manual Focus", "slider", {1, 500}, {1, 500}, {100}, 1, {}},
        {17, 11, "Spotlight Width", "slider", {0, 400}, {0, 100}, {15}, 1, {}},
        {18, 12, "Top Color", "color", kNone, kNone, black, -1, {}},
        {19, 13, "Bottom Color", "color", kNone, kNone, black, -1, {}},
        {20, 14, "Left Color", "color", kNone, kNone, {0, 192, 0, 255}, -1, {}},
        {21, 15, "Right Color", "color", kNone, kNone, black, -1, {}},
        {22, 16, "Reflections", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {23, 17, "Alpha From Wave", "checkbox", kNone, kNone, {0}, -1, {}},
        {24, 0x8E0045, "Render Light Only", "checkbox", kNone, kNone, {0}, -1, {}},
        {25, 18, "Random Seed", "slider", {0, 32767}, {0, 200}, {1}, 0, {}},
        kUndistort,
    };
    // Relies on kUndistort being the last element. Its place follows "Random Seed" at 25, so a row
    // added above it moves this number too.
    rows.back().index = 26;
    return rows;
}

// Speed and direction are the defaults of places 3 and 4; everything else in the table is the same
// for both EZ filters.
std::vector<InfoRow> EZRows(double speed, double direction)
{
    std::vector<InfoRow> rows = {
        kShowOverlay,
        {3, 1, "Speed of Waves", "slider", {-1000, 10000}, {0, 100}, {speed}, 1, {}},
        {4, 2, "Average Direction", "angle", kNone, kNone, {direction}, -1, {}},
        {5, 0x8E0044, "Edge Treatment", "popup", kNone, kNone, {1}, -1, kEdgeItems},
        {6, 3, "Random Seed", "slider", {0, 32767}, {0, 200}, {1}, 0, {}},
        kUndistort,
    };
    // The table runs from place 2 to 7, and the shared last row takes the 7.
    rows.back().index = 7;
    return rows;
}

TEST_F(KrvhostWavesFilters, InfoListsTheRowsAsPublished)
{
    const struct {
        const char* filter;
        // The total number of rows, larger than the table in own. Water Waves has 25 own rows of
        // 94 and the EZ filters 6 of 75, which leaves 69 in each case.
        std::size_t rows;
        std::vector<InfoRow> own;
    } filters[] = {
        {"KRV Water Waves", 94, WaterWavesRows()},
        {"KRV EZ Lazy Waves", 75, EZRows(2, 0)},
        {"KRV EZ Ripples", 75, EZRows(15, 81)},
    };
    // The name is passed twice because these filters are looked up by the same name they are
    // expected to show.
    for (const auto& f : filters) ExpectInfoRows(mTemp, f.filter, f.filter, f.rows, f.own);
}

} // namespace
} // namespace krvhost_test
