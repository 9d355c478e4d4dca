// "KRV Zidizov" through the built krvhost: the rain at the defaults, at its heaviest with tall
// rings and with the refraction turned around, in the three depths; the integer ones within
// three 8-bit levels of float. The picture is opaque and smooth, so a refracted sample lands
// between levels that differ little.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostZidizov : public KrvhostDistortFixture {};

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
