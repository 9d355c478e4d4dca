// "KRV Zidizov" through the built krvhost: the rain at the defaults, at its heaviest with tall
// rings and with the refraction turned around, in the three depths; the integer ones within
// three 8-bit levels of float. The picture is opaque and smooth, so a refracted sample lands
// between levels that differ little.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostZidizov : public KrvhostDistortFixture {};

// The 101 rows as the host lists them: the drop rows, the mix and the chooser's switches.
TEST_F(KrvhostZidizov, InfoListsThePublishedRows)
{
    const std::vector<InfoRow> own = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", {}, {}, {1}, -1, {}},
        {3, 1, "Birth Rate", "slider", {0, 1024}, {0, 5}, {1}, 2, {}},
        {4, 2, "Longevity (secs)", "slider", {0, 3000}, {0, 6}, {2}, 2, {}},
        {5, 3, "Ripple Wavelength", "angle", {}, {}, {540}, -1, {}},
        {6, 4, "Displacement", "slider", {-1024, 1024}, {-10, 10}, {5}, 2, {}},
        {7, 5, "Ripple Height", "slider", {-2, 2}, {-1, 1}, {0.5}, 2, {}},
        {8, 6, "Ripple Radius Growth", "slider", {0, 1024}, {0, 2}, {0.5}, 2, {}},
        {9, 0x830007, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 1, {}},
        {28, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {29, 0x840014, "Apply PixelChooser", "group start", {}, {}, {}, -1, {}},
        {30, 0x840017, "Modify Height", "checkbox", {}, {}, {1}, -1, {}},
        {31, 0x840018, "Modify Lighting", "checkbox", {}, {}, {1}, -1, {}},
        {32, 0x840019, "Modify Displacement", "checkbox", {}, {}, {0}, -1, {}},
        {33, 0x840015, "", "group end", {}, {}, {}, -1, {}},
    };
    ExpectInfoRows(mTemp, "KRV Zidizov", "KRV Zidizov", 101, own);
}

TEST_F(KrvhostZidizov, EachDepthRipplesAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Birth Rate=1"},
        {"Birth Rate=10", "Ripple Height=2", "Ripple Radius Growth=2"},
        {"Displacement=-100", "Ripple Wavelength=-360", "Random Seed=32000"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front());
        ExpectDepthsAgree("KRV Zidizov", settings, {"--time", "2s"}, 3);
    }
}

} // namespace
} // namespace krvhost_test
