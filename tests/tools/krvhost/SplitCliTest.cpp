// "KRV Split" through the built krvhost: the parameters `info` lists row by row, and renders
// in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostSplit : public KrvhostDistortFixture {};

TEST_F(KrvhostSplit, EachDepthSplitsAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Split=200"},
        {"Split=80"},
        {"Split=150", "Point A=10,35", "Point B=50,5"},
        {"Split=200", "Undistort=40"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Split", settings);
    }
}

TEST_F(KrvhostSplit, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    ExpectInfoRows(mTemp, "KRV Split", "KRV Split", 142,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Point A", "point", none, none, {50, 75}, -1, {}},
                    {4, 2, "Point B", "point", none, none, {50, 25}, -1, {}},
                    {5, 3, "Split", "slider", {0, 200}, {0, 100}, {0}, 1, {}},
                    {6, 0x7A0008, "Undistort", "slider", {-10000, 10000}, {0, 100}, {0}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
