// "KRV Simple Shadow" through the built krvhost: the parameters `info` lists row by row, and
// renders in the three depths, the integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShadowCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostSimpleShadow : public KrvhostShadowFixture {};

TEST_F(KrvhostSimpleShadow, EachDepthCastsTheShadowAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Distance=20"},
        {"Distance=20", "Horizontal Bloom=20"},
        {"Distance=25", "Direction=300", "Shadow Strength=150", "Shadow Color=255,0,0"},
        {"Distance=15", "Lock Bloom=off", "Horizontal Bloom=5", "Vertical Bloom=30", "Blend with Original=40"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.size() > 1 ? settings[1] : settings.front());
        ExpectDepthsAgree("KRV Simple Shadow", settings);
    }
}

TEST_F(KrvhostSimpleShadow, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    ExpectRows("KRV Simple Shadow",
               {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                {3, 1, "Shadow Color", "color", none, none, {0, 0, 0, 255}, -1, {}},
                {4, 2, "Shadow Strength", "slider", {0, 1000}, {0, 100}, {50}, 1, {}},
                {5, 3, "Direction", "angle", none, none, {135}, -1, {}},
                {6, 4, "Distance", "slider", {0, 4000}, {0, 100}, {5}, 1, {}},
                {7, 5, "Horizontal Bloom", "slider", {0, 1000}, {0, 50}, {0}, 1, {}},
                {8, 6, "Lock Bloom", "checkbox", none, none, {1}, -1, {}, true},
                {9, 7, "Vertical Bloom", "slider", {0, 1000}, {0, 50}, {0}, 1, {}},
                {10, 8, "Blend with Original", "slider", {0, 100}, {0, 100}, {100}, 1, {}}});
}

} // namespace
} // namespace krvhost_test
