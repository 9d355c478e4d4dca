// "KRV Ziziv Aruri" through the built krvhost: renders at 1 s in the three depths, the integer
// ones within three 8-bit levels of float, colour weighted by alpha, but for a hundredth of
// the pixels where neighbouring pieces' fringes are blended one over the other and the integer
// builds round each blend; one worker and sixteen make the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DepthRenders.h"

namespace krvhost_test {
namespace {

class KrvhostZizivAruri : public ::testing::Test {
protected:
    TempFolder mTemp;
};

const std::vector<std::string> kAtOneSecond = {"--size", "240x160", "--shot", "0-100", "--time", "1s"};

TEST_F(KrvhostZizivAruri, EachDepthShattersTheSameAtOneSecond)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Grid Spacing=6"},
        {"Grid Spacing=6", "Object=Polygon"},
        {"Grid Spacing=6", "Object=Square", "Gravity=0.3"},
        {"Grid Spacing=6", "Object=Textured Square", "Scatter Speed=0.5", "Rotation Speed=120"},
    };
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.back());
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Ziziv Aruri", "", settings, "float", kAtOneSecond);
        ASSERT_EQ(reference.size(), std::size_t(240 * 160 * 4));
        long drawn = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) drawn += reference[i] != 0;
        EXPECT_GT(drawn, long(240 * 160 / 20)) << "pieces are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Ziziv Aruri", "", settings, depth, kAtOneSecond);
            ASSERT_EQ(levels.size(), reference.size()) << depth;
            double largest = 0;
            const long beyond = PixelsBeyond(levels, reference, 3.0, largest);
            EXPECT_LE(beyond, long(levels.size() / 4) / 100) << depth << ", largest " << largest;
        }
    }
}

TEST_F(KrvhostZizivAruri, WorkersAgree)
{
    for (const char* depth : {"float", "8"}) {
        const std::vector<float> one = RenderWithWorkers(mTemp, "KRV Ziziv Aruri", depth, "1", {"Grid Spacing=5"}, kAtOneSecond);
        ASSERT_FALSE(one.empty());
        EXPECT_EQ(one, RenderWithWorkers(mTemp, "KRV Ziziv Aruri", depth, "16", {"Grid Spacing=5"}, kAtOneSecond)) << depth;
    }
}

} // namespace
} // namespace krvhost_test
