// "KRV Noise" and "KRV Channel Noise" through the built krvhost: the rows `info` lists as
// published, and renders in the three depths, the integer ones within one 8-bit level of the
// float render where the families do the same arithmetic on levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostNoise : public KrvhostDistortFixture {};

const std::vector<double> kNone;
const std::vector<std::string> kChannelsItems = {
    "HLS",  "Hue",           "Lightness", "Saturation", "(-",  "YIQ",   "Luminance", "Chroma", "In Phase Chrominance",
    "Quadrature Chrominance", "(-", "RGBA", "RGB", "Red", "Green", "Blue", "Alpha"};

TEST_F(KrvhostNoise, InfoListsTheRowsAsPublished)
{
    const std::vector<InfoRow> noise = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {9, 1, "Channels", "popup", kNone, kNone, {12}, -1, kChannelsItems},
        {10, 2, "Noise", "slider", {0, 200}, {0, 200}, {0}, 1, {}},
        {11, 3, "Random Seed", "slider", {0, 10000}, {0, 10000}, {0}, 1, {}},
        {12, 4, "Independent Noise", "checkbox", kNone, kNone, {0}, -1, {}},
        {13, 5, "Clip Channels", "checkbox", kNone, kNone, {1}, -1, {}},
        {14, 6, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    ExpectInfoRows(mTemp, "KRV Noise", "KRV Noise", 82, noise);
    const std::vector<InfoRow> channels = {
        {8, 0x84002E, "Show Overlay Controls", "checkbox", kNone, kNone, {1}, -1, {}},
        {9, 1, "Red Noise", "slider", {0, 200}, {0, 200}, {0}, 1, {}},
        {10, 2, "Green Noise", "slider", {0, 200}, {0, 200}, {0}, 1, {}},
        {11, 3, "Blue Noise", "slider", {0, 200}, {0, 200}, {0}, 1, {}},
        {12, 4, "Alpha Noise", "slider", {0, 200}, {0, 200}, {0}, 1, {}},
        {13, 5, "Random Seed", "slider", {0, 10000}, {0, 10000}, {0}, 1, {}},
        {14, 6, "Independent Noise", "checkbox", kNone, kNone, {0}, -1, {}},
        {15, 7, "Clip Channels", "checkbox", kNone, kNone, {1}, -1, {}},
        {16, 8, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
    };
    ExpectInfoRows(mTemp, "KRV Channel Noise", "KRV Channel Noise", 84, channels);
}

// The RGBA family adds offsets that the integer builds take to whole levels; YIQ truncates
// its result in the integer builds: both stay within a level of float.
TEST_F(KrvhostNoise, EachDepthAddsTheSameNoise)
{
    const std::vector<std::vector<std::string>> noise = {
        {"Channels=RGBA", "Noise=60"},
        {"Channels=RGB", "Noise=30", "Independent Noise=on", "Random Seed=12"},
        {"Channels=YIQ", "Noise=40"},
        {"Channels=Luminance", "Noise=80", "Independent Noise=on"},
    };
    for (const auto& settings : noise) {
        SCOPED_TRACE(settings.front() + " " + settings[1]);
        ExpectDepthsAgree("KRV Noise", settings, {}, 1);
    }
    SCOPED_TRACE("KRV Channel Noise");
    ExpectDepthsAgree("KRV Channel Noise", {"Red Noise=50", "Green Noise=20", "Blue Noise=90", "Alpha Noise=10"}, {}, 1);
}

}  // namespace
}  // namespace krvhost_test
