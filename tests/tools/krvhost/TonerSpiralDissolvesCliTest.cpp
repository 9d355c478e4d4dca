// "KRV Toner Dissolve" and "KRV Spiral Blur Dissolve" through the built krvhost: the 62
// parameters `info` lists row by row (the frame's head, the filter's own rows, the dissolve
// and extras rows, the chooser's), and renders in the three depths within two 8-bit levels,
// with the second built-in picture and with a file as the layer to reveal. (The toner's own
// pass weighs luma apart in the integer builds, and the float levels run on beyond black and
// white, so neither the three-colour toner nor levels that clip are compared across depths.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "TransitionCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostTonerSpiralDissolves : public KrvhostDistortFixture {};

const std::vector<double> none;
const std::vector<std::string> kImages = {"Dissolve", "Source Layer", "Reveal Layer", "Source and Reveal", "Off"};

// Rows 2 to 15, the same in both; "Ease In" and "Ease Out" default to `ease`; the filter's
// supervision may read "Filter Image".
std::vector<InfoRow> HeadRows(double ease, bool imageSupervised)
{
    return {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x710038, "Animation", "popup", none, none, {2}, -1, {"Auto", "Pct. Done"}, true},
        {4, 0x7100B0, "Animation Tuning", "group start", none, none, {}, -1, {}},
        {5, 0x7100AF, "View Ease Curve", "checkbox", none, none, {0}, -1, {}},
        {6, 0x7100AB, "Hold In", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {7, 0x7100AC, "Hold Out", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {8, 0x7100AD, "Ease In", "slider", {-100, 100}, {-100, 100}, {ease}, 1, {}},
        {9, 0x7100AE, "Ease Out", "slider", {-100, 100}, {-100, 100}, {ease}, 1, {}},
        {10, 0x7100B1, "", "group end", none, none, {}, -1, {}},
        {11, 0x710039, "Percent Done", "slider", {0, 100}, {0, 100}, {50}, 2, {}},
        {12, 0x71003F, "Layer to Reveal", "layer", none, none, {-1}, -1, {}},
        {13, 0x7100BA, "Filter Image", "popup", none, none, {4}, -1, kImages, imageSupervised},
        {14, 0x7100BB, "Filter Delay", "slider", {-100, 100}, {-100, 100}, {0}, 1, {}},
        {15, 0x71010C, "Filter Acceleration", "slider", {1, 10000}, {25, 400}, {100}, 1, {}},
    };
}

// "Dissolve Apply Mode" at `first`, then the mix, the extras group with `extras` own rows, the
// filter's apply mode and mix, "Mix with Original" and the group end.
std::vector<InfoRow> DissolveAndExtrasRows(int first, const std::vector<InfoRow>& extras)
{
    std::vector<InfoRow> rows = {
        {first, 0x7100BF, "Dissolve Apply Mode", "popup", none, none, {1}, -1, kApplyModeItems, true},
        {first + 1, 0x7100C0, "Dissolve Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {first + 2, 0x7100BC, "Filter Extras", "group start", none, none, {}, -1, {}},
    };
    rows.insert(rows.end(), extras.begin(), extras.end());
    const int next = first + 3 + int(extras.size());
    const std::vector<InfoRow> tail = {
        {next, 0x840027, "Filter Apply Mode", "popup", none, none, {1}, -1, kApplyModeItems, true},
        {next + 1, 0x840028, "Filter Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
        {next + 2, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {next + 3, 0x7100BD, "", "group end", none, none, {}, -1, {}},
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Rows 32 to 61: the chooser's, its mode first and "Apply PixelChooser" next.
void ExpectChooserRows(const JsonValue& params)
{
    const double ids[30] = {0x610021, 0x610001, 0x610002, 0x61001d, 0x610003, 0x610023, 0x610004, 0x610005,
                            0x610007, 0x610009, 0x61000a, 0x61001f, 0x61000c, 0x61000b, 0x61000d, 0x61002f,
                            0x61000e, 0x61000f, 0x610010, 0x610011, 0x610012, 0x610013, 0x610014, 0x610015,
                            0x610016, 0x610017, 0x610018, 0x610019, 0x61001a, 0x61001c};
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(params.mArray.at(32 + i)["id"].mNumber, ids[i]) << 32 + i;
}

TEST_F(KrvhostTonerSpiralDissolves, TonerListsItsRowsAsPublished)
{
    const JsonValue params = ListedParams(mTemp, "KRV Toner Dissolve");
    ASSERT_EQ(params.mArray.size(), 62u);
    EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Toner Dissolve");
    ExpectListedRows(params, HeadRows(0, false));
    ExpectListedRows(params, {
                                 {16, 0x710111, "Filter Rendering", "popup", none, none, {1}, -1,
                                  {"Levels and Toner", "Toner", "Levels", "Dissolve Only"}, true},
                                 {17, 0x71010D, "Highlights", "color", none, none, {}, -1, {}},
                                 {18, 0x71010E, "Midtones", "color", none, none, {}, -1, {}},
                                 {19, 0x71010F, "Shadows", "color", none, none, {}, -1, {}},
                                 {20, 0x710110, "Use Midtones Color", "checkbox", none, none, {0}, -1, {}, true},
                             });
    for (std::size_t i = 17; i <= 19; ++i) {
        std::vector<double> colour;
        for (const JsonValue& v : params.mArray[i]["default"].mArray) colour.push_back(v.mNumber);
        EXPECT_EQ(colour, (std::vector<double>{i == 17 ? 255. : i == 18 ? 127. : 0., i == 17 ? 255. : i == 18 ? 100. : 0.,
                                               i == 17 ? 255. : i == 18 ? 70. : 0., 255}))
            << i;
    }
    ExpectListedRows(params, DissolveAndExtrasRows(21, {
                                                           {24, 0x7100C3, "Input Black", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                                                           {25, 0x7100C4, "Input White", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
                                                           {26, 0x7100C5, "Gamma", "slider", {1, 500}, {33, 300}, {100}, 1, {}},
                                                           {27, 0x7C0009, "Reverse Colors", "checkbox", none, none, {0}, -1, {}},
                                                       }));
    ExpectChooserRows(params);
}

TEST_F(KrvhostTonerSpiralDissolves, SpiralBlurListsItsRowsAsPublished)
{
    const JsonValue params = ListedParams(mTemp, "KRV Spiral Blur Dissolve");
    ASSERT_EQ(params.mArray.size(), 62u);
    EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Spiral Blur Dissolve");
    ExpectListedRows(params, HeadRows(40, true));
    ExpectListedRows(params, {
                                 {16, 0x8F001B, "Kind", "popup", none, none, {1}, -1, {"Blur", "Smear"}, true},
                                 {17, 0x8F001F, "Zoom", "slider", {-1000, 1000}, {-100, 100}, {50}, 2, {}},
                                 {18, 0x8F001E, "Spin Amount", "angle", none, none, {360}, -1, {}},
                                 {19, 0x8F0022, "Falloff", "slider", {0, 100}, {0, 100}, {50}, 1, {}},
                                 {20, 0x8F0020, "Center A", "point", none, none, {50, 50}, -1, {}},
                                 {21, 0x710115, "Center B", "point", none, none, {60, 40}, -1, {}},
                                 {22, 0x710117, "Point Animation", "popup", none, none, {1}, -1,
                                  {"A -> B", "B -> A", "Center A", "Center B"}, true},
                             });
    ExpectListedRows(params,
                     DissolveAndExtrasRows(23, {
                                                   {26, 0x710112, "Reverse Spin on Reveal", "checkbox", none, none, {0}, -1, {}},
                                                   {27, 0x710114, "Reverse Zoom on Reveal", "checkbox", none, none, {0}, -1, {}},
                                               }));
    ExpectChooserRows(params);
}

TEST_F(KrvhostTonerSpiralDissolves, EachDepthRendersAlike)
{
    const std::string revealFile = "Layer to Reveal=" + (mTemp / "in.png");
    const std::vector<std::vector<std::string>> toner = {
        {"Percent Done=25"},
        {"Percent Done=60", "Filter Image=Dissolve"},
        {"Percent Done=40", "Filter Rendering=Levels", "Gamma=200"},
        {"Percent Done=70", "Filter Image=Reveal Layer", "Reverse Colors=on", "Filter Apply Mode=Multiply"},
    };
    const std::vector<std::vector<std::string>> spiral = {
        {"Percent Done=25"},
        {"Percent Done=50", "Kind=Smear", "Falloff=20"},
        {"Percent Done=75", "Filter Image=Dissolve", "Point Animation=B -> A"},
    };
    for (const auto& [filter, settings] : {std::pair{"KRV Toner Dissolve", toner}, std::pair{"KRV Spiral Blur Dissolve", spiral}})
        for (const std::vector<std::string>& s : settings)
            for (const std::string& layer : {std::string("Layer to Reveal=@reveal"), revealFile}) {
                SCOPED_TRACE(std::string(filter) + " " + s.back() + " " + layer);
                // The toner's integer luma and the rounding of the cross-fade before it: 3 levels.
                ExpectDepthsAgree(filter, s, {"--layer", layer}, std::string(filter) == "KRV Toner Dissolve" ? 3 : 2);
            }
}

} // namespace
} // namespace krvhost_test
