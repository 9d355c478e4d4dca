// "KRV Twister" and "KRV Rain Wipe" through the built krvhost: the rows `info` lists against
// the published tables, with the controls stored under earlier numbers, and the wipes in the
// three depths against float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "TransitionCliRows.h"

namespace krvhost_test {
namespace {

// Holds two wipes to their expected parameter lists and to one picture at three depths. The
// listing tests fetch a filter's parameters through Listed, check the total count, then hand a
// table of chosen rows to ExpectListedRows. The render test leaves the runs and the comparison
// with float to ExpectDepthsAgree.
class KrvhostTwisterRainWipe : public KrvhostDistortFixture {
protected:
    JsonValue Listed(const char* filter) { return ListedParams(mTemp, filter); }
};

// An empty list marks a column as not compared: without a valid range, ExpectListedRows skips both
// ranges and the precision. A checkbox row still needs a default, since that is read with at(0).
const std::vector<double> kNone;

TEST_F(KrvhostTwisterRainWipe, TwisterListsItsRows)
{
    const std::vector<InfoRow> rows = {
        {3, 0x710038, "Animation", "popup", kNone, kNone, {2}, -1, {"Auto", "Pct. Done"}, true},
        {11, 2, "Percent Done", "slider", {0, 1}, {0, 1}, {0}, 2, {}},
        {12, 1, "Backside", "layer", kNone, kNone, kNone, -1, {}},
        {13, 3, "Shading", "checkbox", kNone, kNone, {1}, -1, {}},
        {14, 4, "Center", "point", kNone, kNone, {50, 50}, -1, {}},
        {15, 5, "Axis", "angle", kNone, kNone, {-120}, -1, {}},
        {16, 0x7100B4, "Use Colored Background", "checkbox", kNone, kNone, {0}, -1, {}, true},
        {18, 0x8E00AD, "Drop Shadow On", "checkbox", kNone, kNone, {0}, -1, {}, true},
    };
    const JsonValue params = Listed("KRV Twister");
    // The table covers only some rows, so the total catches a parameter added or lost between
    // them.
    ASSERT_EQ(params.mArray.size(), 26u);
    ExpectListedRows(params, rows);
}

TEST_F(KrvhostTwisterRainWipe, RainWipeListsItsRows)
{
    const std::vector<InfoRow> rows = {
        {3, 0x710038, "Animation", "popup", kNone, kNone, {3}, -1, {"Auto Wipe Out", "Auto Wipe In", "Pct. Done"}, true},
        {11, 0x710039, "Percent Done", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
        {12, 0x7B0017, "Rain Amount", "slider", {1, 10000}, {10, 500}, {100}, 1, {}},
        {13, 0x7B0018, "Rain Speed", "slider", {0.025, 10}, {0.1, 2}, {1}, 3, {}},
        {16, 0x7B0019, "Drop Size", "slider", {0.01, 30}, {1, 10}, {2}, 2, {}},
        {17, 0x7B001F, "Perspective", "slider", {0, 500}, {0, 100}, {10}, 1, {}},
        {18, 0x7B001E, "Motion Blur", "popup", kNone, kNone, {3}, -1, {"On", "Off", "Use Host Settings"}},
        {21, 0x7100B6, "Onset Rate", "slider", {1, 200}, {10, 100}, {30}, 2, {}},
        {22, 0x7100B3, "Fade %", "slider", {0, 100}, {0, 100}, {90}, 1, {}},
    };
    const JsonValue params = Listed("KRV Rain Wipe");
    ASSERT_EQ(params.mArray.size(), 31u);
    ExpectListedRows(params, rows);
}

TEST_F(KrvhostTwisterRainWipe, EachDepthRendersAlike)
{
    // Twister's "Percent Done" runs from 0 to 1, so 0.4 here is on a different scale from the 80
    // given to Rain Wipe, whose slider runs from 0 to 100.
    ExpectDepthsAgree("KRV Twister", {"Animation=Pct. Done", "Percent Done=0.4"}, {"--layer", "Backside=@reveal"});
    ExpectDepthsAgree("KRV Twister", {"Animation=Pct. Done", "Percent Done=0.6", "Axis=30", "Shading=off"});
    ExpectDepthsAgree("KRV Rain Wipe", {"Animation=Pct. Done", "Percent Done=80"}, {"--time", "1s"}, 2);
}

} // namespace
} // namespace krvhost_test
