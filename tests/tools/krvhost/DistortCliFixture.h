// The distort filters' krvhost tests: a smooth opaque picture written once per test, and
// renders of one setting in the three depths, the integer ones within two 8-bit levels of float.
#pragma once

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

class KrvhostDistortFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 57, kHeight = 43;

    // Smooth opaque ramps: a resampled position lands between levels that differ little.
    static std::vector<float> Picture()
    {
        std::vector<float> samples;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                samples.push_back(float(x) / float(kWidth - 1));
                samples.push_back(float(y) / float(kHeight - 1));
                samples.push_back(float(x + y) / float(kWidth + kHeight - 2));
                samples.push_back(1.0f);
            }
        }
        return samples;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
    }

    // The filter at `settings` (and `extraArgs`) in 8, 16 bits and float: the integer depths
    // agree with float within `tolerance` levels, and the setting changes a twentieth of the
    // picture at least. Answers the float render.
    std::vector<long> ExpectDepthsAgree(const std::string& filter, const std::vector<std::string>& settings,
                                        const std::vector<std::string>& extraArgs = {}, long tolerance = 2)
    {
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, filter, mTemp / "in.png", settings, depth, extraArgs));
            if (renders.back().size() != mPicture.size()) {
                ADD_FAILURE() << depth << ": " << renders.back().size() << " levels";
                return {};
            }
        }
        long largest = 0, changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) {
            for (int k : {0, 1}) largest = std::max(largest, std::labs(renders[std::size_t(k)][i] - renders[2][i]));
            changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        }
        EXPECT_LE(largest, tolerance);
        EXPECT_GT(changed, long(mPicture.size() / 20)) << "the setting changes the picture";
        return renders[2];
    }

    TempFolder mTemp;
    std::vector<float> mPicture = Picture();
};

} // namespace krvhost_test
