// "KRV Diza Rivira" through the built krvhost: the ball field at a few settings with a
// geometric twist measure in the three depths, the integer ones within three 8-bit levels of
// float, colour weighted by alpha (a rim's faint edge may be clear in an integer build, whose
// coverage is a whole level).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostDizaRivira : public KrvhostDistortFixture {};

TEST_F(KrvhostDizaRivira, EachDepthDrawsTheSameBalls)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Twist Property=Center X", "Twist Angle=120", "Rotation Axis=Z Axis"},
        {"Twist Property=Radius", "Twist Angle=40", "Rotation Axis=XY Axis", "Lighting=None"},
        {"Twist Property=Diamond", "Rotation=30", "Grid Spacing=2", "Lighting=Standard"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front());
        const std::string in = mTemp / "in.png";
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Diza Rivira", in, settings, "float");
        ASSERT_EQ(reference.size(), mPicture.size());
        long changed = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) changed += reference[i] != std::lround(mPicture[i] * 255.0f);
        EXPECT_GT(changed, long(mPicture.size() / 20)) << "the setting changes the picture";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Diza Rivira", in, settings, depth);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 3.0) << depth;
        }
    }
}

} // namespace
} // namespace krvhost_test
