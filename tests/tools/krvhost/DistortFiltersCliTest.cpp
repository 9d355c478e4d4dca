// "KRV Twirl", "KRV Lens" and "KRV Bulge" through the built krvhost: the parameters `info`
// lists row by row, and renders at two settings each in the three depths, the integer depths
// within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Runs three distort filters through the same two checks: renders that agree across the depths,
// and parameter lists that match fixed tables. The fixture supplies the input picture and the
// depth comparison, and the shared row helper works out from each table where the tracker, chooser
// and Beat Reactor must begin. The tables therefore have to end with the filter's last own row.
class KrvhostDistortFilters : public KrvhostDistortFixture {};

TEST_F(KrvhostDistortFilters, EachDepthDistortsAlike)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
    };
    // Every case needs at least one setting, since the trace reads front(). "Convergence=100" is
    // the listed default, so that case renders the Lens as it comes.
    const Case cases[] = {
        {"KRV Twirl", {"Angle=90"}},
        {"KRV Twirl", {"Angle=-300", "Twirl Radius=60", "Twirl Center=20,15"}},
        {"KRV Lens", {"Convergence=100"}},
        {"KRV Lens", {"Convergence=-80", "Size=80", "Undistort=30"}},
        {"KRV Bulge", {"Depth=60"}},
        {"KRV Bulge", {"Depth=-90", "Width Follows Height=off", "Width=70", "Height=35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.settings.front());
        ExpectDepthsAgree(c.filter, c.settings);
    }
}

TEST_F(KrvhostDistortFilters, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const InfoRow showOverlay{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}};
    // Shared by Twirl and Lens, where it is row 6 and must stand last: the helper takes the
    // tracker's start, 7, from it.
    const InfoRow undistort{6, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}};
    ExpectInfoRows(mTemp, "KRV Twirl", "KRV Twirl", 74,
                   {showOverlay,
                    {3, 1, "Angle", "angle", none, none, {0}, -1, {}},
                    {4, 2, "Twirl Radius", "slider", {0, 1000}, {0, 100}, {30}, 1, {}},
                    {5, 3, "Twirl Center", "point", none, none, {50, 50}, -1, {}},
                    undistort});
    // Tracker and chooser end at 7 + 37 + 30 = 74, which is Twirl's whole length. The Lens's 142
    // leaves 68 for the reactor, of which three are not listed, so 139 rows are expected.
    ExpectInfoRows(mTemp, "KRV Lens", "KRV Lens", 142,
                   {showOverlay,
                    {3, 1, "Center", "point", none, none, {50, 50}, -1, {}},
                    {4, 2, "Size", "slider", {0, 500}, {0, 100}, {50}, 1, {}},
                    {5, 3, "Convergence", "slider", {-2000, 1000}, {-100, 100}, {100}, 1, {}},
                    undistort});
    // One more own row than the Lens moves the reactor to 75 and the length to 143. The trailing
    // true marks the one row here that must carry the supervised flag.
    ExpectInfoRows(mTemp, "KRV Bulge", "KRV Bulge", 143,
                   {showOverlay,
                    {3, 1, "Center", "point", none, none, {50, 50}, -1, {}},
                    {4, 2, "Width Follows Height", "checkbox", none, none, {1}, -1, {}, true},
                    {5, 3, "Height", "slider", {0, 10000}, {0, 100}, {50}, 2, {}},
                    {6, 4, "Width", "slider", {0, 10000}, {0, 100}, {50}, 2, {}},
                    {7, 5, "Depth", "slider", {-100, 100}, {-100, 100}, {0}, 2, {}}});
}

} // namespace
} // namespace krvhost_test
