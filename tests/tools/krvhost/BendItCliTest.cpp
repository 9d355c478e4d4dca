// "KRV Bend It" through the built krvhost: the parameters `info` lists row by row, without the
// chooser's, and renders in the three depths, the integer depths within two 8-bit levels of
// the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostBendIt : public KrvhostDistortFixture {};

TEST_F(KrvhostBendIt, EachDepthBendsAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Bend=50"},
        {"Bend=-100"},
        {"Bend=50", "Render Prestart=Mirror", "Distort=Extended"},
        {"Bend=-100", "Render Prestart=Static", "Start=10,20"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front() + (settings.size() > 1 ? ", " + settings[1] : ""));
        ExpectDepthsAgree("KRV Bend It", settings);
    }
}

TEST_F(KrvhostBendIt, InfoListsTheRowsAsPublishedWithoutTheChooser)
{
    const std::vector<double> none;
    ExpectInfoRows(mTemp, "KRV Bend It", "KRV Bend It", 113,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Start", "point", none, none, {50, 50}, -1, {}},
                    {4, 2, "End", "point", none, none, {100, 50}, -1, {}},
                    {5, 3, "Bend", "slider", {-100, 100}, {-100, 100}, {0}, 2, {}},
                    {6, 4, "Render Prestart", "popup", none, none, {3}, -1, {"None", "Static", "Bend", "Mirror"}},
                    {7, 5, "Distort", "popup", none, none, {1}, -1, {"Legal", "Extended"}}},
                   nullptr, false);
}

} // namespace
} // namespace krvhost_test
