// "KRV Super Shadow" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShadowCliFixture.h"

namespace krvhost_test {
namespace {

// Two table-driven tests hand their data to the inherited checks: one compares renders setting by
// setting, the other compares the parameter listing with a fixed table. The class adds nothing to
// its base and only gives the tests their suite name. The settings in the first test have to stay
// within the ranges and popup names that the second test's table spells out.
class KrvhostSuperShadow : public KrvhostShadowFixture {};

TEST_F(KrvhostSuperShadow, EachDepthCastsTheShadowAlike)
{
    // Each inner list is one comparison and starts from Distance 20, well above the listed default
    // of 5. The strength of 300 lies beyond its row's second range, 0 to 100, but inside the
    // first, 0 to 1000.
    const std::vector<std::vector<std::string>> cases = {
        {"Distance=20"},
        {"Distance=20", "Horizontal Bloom=20"},
        {"Distance=20", "Composite=Matte Inverse Shadow Back", "Fade on White=on"},
        {"Distance=20", "Composite=Matte Shadow Front", "Shadow Strength=300"},
        {"Distance=20", "Composite=Matte Inverse Shadow Front", "Shadow Point 2=200,60"},
    };
    for (const auto& settings : cases) {
        // Since the first setting is the same in each case, the second one labels a failure when
        // there is one. A case must hold at least one setting, because front() on an empty vector
        // is undefined.
        SCOPED_TRACE(settings.size() > 1 ? settings[1] : settings.front());
        ExpectDepthsAgree("KRV Super Shadow", settings);
    }
}

TEST_F(KrvhostSuperShadow, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> composite = {"Matte Shadow Front", "Matte Shadow Back", "Matte Inverse Shadow Front",
                                                "Matte Inverse Shadow Back"};
    // Order matters here: counted from 1, the Noise Channel default of 4 picks "RGBA mono".
    const std::vector<std::string> channels = {"None",     "RGBA",  "RGB",   "RGBA mono", "RGB mono",
                                               "Alpha",    "Red",   "Green", "Blue"};
    // The first number climbs by one per row from 2 to 23, group start and end included, so a row
    // added in the middle shifts it for all later rows. Only "Lock Bloom" sets the trailing flag;
    // the others leave it at its default.
    ExpectRows("KRV Super Shadow",
               {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                {3, 1, "Shadow Color 1", "color", none, none, {0, 0, 0, 255}, -1, {}},
                {4, 2, "Shadow Color 2", "color", none, none, {100, 100, 100, 255}, -1, {}},
                {5, 3, "Shadow Color 3", "color", none, none, {255, 255, 255, 255}, -1, {}},
                {6, 4, "Shadow Point 1", "point", none, none, {25, 50}, -1, {}},
                {7, 5, "Shadow Point 2", "point", none, none, {50, 50}, -1, {}},
                {8, 6, "Shadow Point 3", "point", none, none, {75, 50}, -1, {}},
                {9, 7, "Fade on White", "checkbox", none, none, {0}, -1, {}},
                {10, 8, "Shadow Strength", "slider", {0, 1000}, {0, 100}, {100}, 1, {}},
                {11, 9, "Direction", "angle", none, none, {135}, -1, {}},
                {12, 10, "Distance", "slider", {0, 4000}, {0, 100}, {5}, 1, {}},
                {13, 11, "Horizontal Bloom", "slider", {0, 1000}, {0, 50}, {0}, 1, {}},
                {14, 12, "Lock Bloom", "checkbox", none, none, {1}, -1, {}, true},
                {15, 13, "Vertical Bloom", "slider", {0, 1000}, {0, 50}, {0}, 1, {}},
                // Popups list their defaults counted from 1.
                {16, 14, "Composite", "popup", none, none, {2}, -1, composite},
                {17, 0x920017, "Shadow Noise", "group start", none, none, {0}, -1, {}},
                {18, 15, "Noise Amount", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
                {19, 16, "Noise Blur", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
                {20, 17, "Noise Frequency", "slider", {0, 1000}, {0, 100}, {0}, 1, {}},
                {21, 18, "Noise Channel", "popup", none, none, {4}, -1, channels},
                {22, 0x920018, "", "group end", none, none, {0}, -1, {}},
                {23, 19, "Blend with Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
