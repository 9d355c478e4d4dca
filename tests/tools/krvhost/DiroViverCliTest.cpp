// "KRV Diro Viver" through the built krvhost: renders at 0.5 s in the three depths, the integer
// ones within three 8-bit levels of float, colour weighted by alpha; one worker and sixteen
// make the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"

namespace krvhost_test {
namespace {

class KrvhostDiroViver : public ::testing::Test {
protected:
    TempFolder mTemp;
};

const std::vector<std::string> kAtHalfASecond = {"--size", "240x160", "--shot", "0-100", "--time", "0.5s"};

TEST_F(KrvhostDiroViver, EachDepthDrawsTheSameSpheres)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Grid Spacing=2"},
        {"Grid Spacing=2", "Size=3", "Scatter Linking=Fully Independent", "Depth Scatter=0.3"},
        {"Grid Spacing=1", "Depth Scatter=0"},
    };
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.back());
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Diro Viver", "", settings, "float", kAtHalfASecond);
        ASSERT_EQ(reference.size(), std::size_t(240 * 160 * 4));
        long drawn = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) drawn += reference[i] != 0;
        EXPECT_GT(drawn, long(240 * 160 / 50)) << "spheres are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Diro Viver", "", settings, depth, kAtHalfASecond);
            double largest = 0;
            EXPECT_EQ(PixelsBeyond(levels, reference, 3.0, largest), 0) << depth << ", largest " << largest;
        }
    }
}

TEST_F(KrvhostDiroViver, WorkersAgree)
{
    for (const char* depth : {"float", "16"}) {
        const std::vector<float> one = RenderWithWorkers(mTemp, "KRV Diro Viver", depth, "1", {"Grid Spacing=2"}, kAtHalfASecond);
        ASSERT_FALSE(one.empty());
        EXPECT_EQ(one, RenderWithWorkers(mTemp, "KRV Diro Viver", depth, "16", {"Grid Spacing=2"}, kAtHalfASecond)) << depth;
    }
}

} // namespace
} // namespace krvhost_test
