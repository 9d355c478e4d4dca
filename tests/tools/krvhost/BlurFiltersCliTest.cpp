// "KRV Blur" and "KRV Chroma Luma Blur" rendered by the built krvhost in each depth: the three
// depths agree, the channels a setting leaves alone come back exactly as the 8-bit picture
// gave them, and the blurred ones change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

constexpr int kWidth = 41, kHeight = 29;
constexpr const char* kDepths[] = {"8", "16", "float"};

// Ramps of colour over alpha from one fifth to opaque: no colour hides under zero alpha.
std::vector<float> Picture()
{
    std::vector<float> samples = RampPicture(kWidth, kHeight, 3);
    for (std::size_t i = 3; i < samples.size(); i += 4) {
        const std::size_t pixel = i / 4;
        samples[i] = float(51 + (pixel * 29) % 205) / 255.0f;
    }
    return samples;
}

class KrvhostBlurFilters : public ::testing::Test {
protected:
    // The picture rendered by `filter` with `settings` ("Name=value") in one depth, as 8-bit
    // samples; empty when the run failed.
    std::vector<long> Render(const std::string& filter, const std::vector<std::string>& settings,
                             const std::string& depth)
    {
        return RenderLevels(mTemp, filter, mTemp / "in.png", settings, depth);
    }
    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
    }

    // Whether channel c (0 red ... 3 alpha) of every pixel is the picture's exactly.
    bool Kept(const std::vector<long>& levels, int c) const
    {
        for (std::size_t i = std::size_t(c); i < mPicture.size(); i += 4) {
            if (levels[i] != std::lround(mPicture[i] * 255.0f)) return false;
        }
        return true;
    }

    TempFolder mTemp;
    std::vector<float> mPicture = Picture();
};

TEST_F(KrvhostBlurFilters, EachDepthBlursAlikeAndKeepsTheChannelsLeftAlone)
{
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
        bool kept[4]; // red, green, blue, alpha
        // Levels between the depths: the integer builds blur colour premultiplied by alpha (as
        // low as a fifth) in whole levels, and round their YIQ forms to whole levels.
        long tolerance;
    };
    const Case cases[] = {
        {"KRV Blur", {"Blur Type=Box", "Horizontal=10"}, {false, false, false, false}, 3},
        {"KRV Blur", {"Blur Type=Gaussian", "Channel=Alpha", "Horizontal=20"}, {true, true, true, false}, 1},
        {"KRV Blur", {"Blur Type=Fast", "Channel=Green", "Horizontal=10"}, {true, false, true, true}, 1},
        {"KRV Blur", {"Channel=Luminance", "Horizontal=20"}, {false, false, false, true}, 3},
        {"KRV Chroma Luma Blur", {"Channel=Chroma", "Horizontal=10", "Blur Alpha=off"}, {false, false, false, true}, 3},
        {"KRV Chroma Luma Blur", {"Channel=Luminance", "Horizontal=10"}, {false, false, false, false}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.settings.back() + " " + c.settings.front());
        std::vector<std::vector<long>> renders;
        for (const char* depth : kDepths) {
            renders.push_back(Render(c.filter, c.settings, depth));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(Kept(renders.back(), k), c.kept[k]) << depth << " channel " << k;
        }
        long largest = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) {
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
        }
        EXPECT_LE(largest, c.tolerance);
    }
}

} // namespace
} // namespace krvhost_test
