// "KRV Vara" through the built krvhost: hair grown down a hairfall layer given with --layer in
// the three depths, the 16-bit one within three 8-bit levels of float, the 8-bit one within
// three and a half (colour weighted by alpha): its destination holds whole levels, and a pixel
// under a few dozen translucent segments takes a rounding from each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostVara : public KrvhostDistortFixture {};

TEST_F(KrvhostVara, EachDepthGrowsTheSameHairDownTheLayer)
{
    // A layer brightening steeply towards the bottom: the strands fall up, across the
    // picture's own slope to the left.
    std::vector<float> layer;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float v = float(y) / float(kHeight - 1);
            layer.insert(layer.end(), {v, v, v, 1.0f});
        }
    const std::string layerFile = mTemp / "layer.png";
    ASSERT_TRUE(WriteTestImage(layerFile, kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, layer));
    const std::vector<std::string> extra = {"--layer", "Hairfall Map Layer=" + layerFile};
    const std::vector<std::vector<std::string>> cases = {
        {"Length=8", "Weight=0"},
        {"Length=5", "Curl Strength=4", "Thickness=2"},
    };
    const std::string in = mTemp / "in.png";
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.back());
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Vara", in, settings, "float", extra);
        ASSERT_EQ(reference.size(), mPicture.size());
        const std::vector<long> unsteered = RenderLevels(mTemp, "KRV Vara", in, settings, "float");
        long steered = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) steered += std::labs(unsteered[i] - reference[i]) > 8;
        EXPECT_GT(steered, long(reference.size() / 10)) << "the layer steers the strands";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Vara", in, settings, depth, extra);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), depth == std::string("8") ? 3.5 : 3.0)
                << depth;
        }
    }
}

} // namespace
} // namespace krvhost_test
