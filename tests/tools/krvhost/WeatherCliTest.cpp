// "KRV Rain" and "KRV Snow" through the built krvhost: renders at 1 s in the three depths, the
// integer ones within three 8-bit levels of float, colour weighted by alpha. Where drops or
// flakes overlap, the integer builds round once per drop, so a hundredth of the pixels may lie
// further off (more where the 8-bit build blends each flake as several copies).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostWeather : public KrvhostDistortFixture {};

TEST_F(KrvhostWeather, EachDepthDrawsTheSameWeatherAtOneSecond)
{
    struct Case {
        std::string filter;
        std::vector<std::string> settings;
        // Hundredths of the pixels the 8-bit render may have beyond three levels.
        long eightBitBeyond = 1;
    };
    const std::vector<Case> cases = {
        {"KRV Rain", {"Rain Amount=100"}},
        {"KRV Rain", {"Rain Amount=100", "Motion Blur=On", "Shutter Angle=360", "Opacity=1"}},
        {"KRV Snow", {"Snow Amount=100"}},
        {"KRV Snow", {"Snow Amount=100", "Opacity=1"}},
        // Each flake is two copies of three quarters of its opacity here, and the 8-bit build
        // rounds each copy's blend down on its own.
        {"KRV Snow", {"Snow Amount=100", "Motion Blur=On", "Shutter Angle=180"}, 10},
    };
    const std::vector<std::string> atOneSecond = {"--shot", "0-100", "--time", "1s"};
    const std::string in = mTemp / "in.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter + " " + c.settings.back());
        const std::vector<long> reference = RenderLevels(mTemp, c.filter, in, c.settings, "float", atOneSecond);
        ASSERT_EQ(reference.size(), mPicture.size());
        long changed = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) changed += reference[i] != std::lround(mPicture[i] * 255.0f);
        EXPECT_GT(changed, long(mPicture.size() / 100)) << "the weather is drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, c.filter, in, c.settings, depth, atOneSecond);
            ASSERT_EQ(levels.size(), reference.size()) << depth;
            double largest = 0;
            const long beyond = PixelsBeyond(levels, reference, 3.0, largest);
            const long allowed = std::string(depth) == "8" ? c.eightBitBeyond : 1;
            EXPECT_LE(beyond, long(levels.size() / 4) * allowed / 100) << depth << ", largest " << largest;
            EXPECT_LE(largest, 32.0) << depth;
        }
    }
}

} // namespace
} // namespace krvhost_test
