// The drop-shadow filters' krvhost tests: an opaque smooth square on transparency, so the
// shadow shows around it, the rows `info` lists against the published ones, and renders in
// the three depths.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {

class KrvhostShadowFixture : public ::testing::Test {
protected:
    // Large enough that the bloom's radii reach a pixel: below that the integer builds' mattes
    // soften differently.
    static constexpr int kWidth = 240, kHeight = 160;

    // An opaque smooth square on transparency.
    static std::vector<float> Picture()
    {
        std::vector<float> samples;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool in = x >= 60 && x < 180 && y >= 40 && y < 120;
                for (float v : {float(x) / float(kWidth - 1), float(y) / float(kHeight - 1), 0.5f, 1.0f})
                    samples.push_back(in ? v : 0.0f);
            }
        return samples;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
    }

    // The filter at `settings` in 8, 16 bits and float: the integer depths agree with float
    // within two levels, colours weighed by their alpha (where the alpha is a level or less
    // the straight colour may be anything), and the shadow changes part of the picture.
    void ExpectDepthsAgree(const std::string& filter, const std::vector<std::string>& settings)
    {
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"}) {
            renders.push_back(RenderLevels(mTemp, filter, mTemp / "in.png", settings, depth));
            ASSERT_EQ(renders.back().size(), mPicture.size()) << depth;
        }
        const auto weighed = [](const std::vector<long>& levels, std::size_t i) {
            const std::size_t alpha = i - i % 4 + 3;
            return i == alpha ? double(levels[i]) : double(levels[i]) * double(levels[alpha]) / 255.0;
        };
        double largest = 0;
        long changed = 0;
        for (std::size_t i = 0; i < mPicture.size(); ++i) {
            for (std::size_t k : {0, 1})
                largest = std::max(largest, std::fabs(weighed(renders[k], i) - weighed(renders[2], i)));
            changed += renders[2][i] != std::lround(mPicture[i] * 255.0f);
        }
        EXPECT_LE(largest, 2.0);
        EXPECT_GT(changed, long(mPicture.size() / 200)) << "the setting changes the picture";
    }

    // Rows from 2 on, each at its place, and nothing after the last.
    void ExpectRows(const char* filter, const std::vector<InfoRow>& rows)
    {
        ExpectInfoRows(mTemp, filter, filter, std::size_t(rows.back().index + 1), rows, nullptr, false);
    }

    TempFolder mTemp;
    std::vector<float> mPicture = Picture();
};

} // namespace krvhost_test
