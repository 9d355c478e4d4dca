// "KRV Power Pin" through the built krvhost: the parameters `info` lists row by row, and
// renders with the pins moved, "Resize Output" on and off and "Unstretch", in the three
// depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostPowerPin : public KrvhostDistortFixture {};

TEST_F(KrvhostPowerPin, EachDepthPinsAlike)
{
    const std::vector<std::string> pins = {"Top Left=10,4", "Top Right=50,-6", "Bottom Left=-8,40",
                                           "Bottom Right=45,36"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), pins.begin(), pins.end());
        return more;
    };
    const std::vector<std::vector<std::string>> cases = {
        with({}),
        with({"Resize Output=off"}),
        with({"Resize Output=off", "Perspective=0", "Undistort=30"}),
        with({"Unstretch=on"}),
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.back());
        ExpectDepthsAgree("KRV Power Pin", settings);
    }
}

TEST_F(KrvhostPowerPin, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    ExpectInfoRows(mTemp, "KRV Power Pin", "KRV Power Pin", 78,
                   {
                       {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                       {3, 2, "Top Left", "point", none, none, {0, 0}, -1, {}},
                       {4, 3, "Top Right", "point", none, none, {100, 0}, -1, {}},
                       {5, 4, "Bottom Left", "point", none, none, {0, 100}, -1, {}},
                       {6, 5, "Bottom Right", "point", none, none, {100, 100}, -1, {}},
                       {7, 6, "Perspective", "slider", {0, 1}, {0, 1}, {1}, 2, {}},
                       {8, 7, "Unstretch", "checkbox", none, none, {0}, -1, {}, true},
                       {9, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}},
                       {10, 0x8E0057, "Resize Output", "checkbox", none, none, {1}, -1, {}, true},
                   });
}

} // namespace
} // namespace krvhost_test
