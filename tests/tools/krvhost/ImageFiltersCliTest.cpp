// "KRV Composite" and "KRV Alpha Map" through the built krvhost: the parameters `info` lists
// row by row, renders of a soft picture in the three depths (the integer depths within a level
// of the float one), and Alpha Map from a state file whose sequence data is a legacy curve
// record, in either byte order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "LegacyCurveState.h"

namespace krvhost_test {
namespace {

class KrvhostImageFilters : public ::testing::Test {
protected:
    static constexpr int kWidth = 48, kHeight = 32;

    // Ramps of colour over alpha that runs through every level.
    static std::vector<float> Picture()
    {
        std::vector<float> samples;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                samples.push_back(float(x) / float(kWidth - 1));
                samples.push_back(float(y) / float(kHeight - 1));
                samples.push_back(float((x * 5 + y * 3) % 17) / 16.0f);
                samples.push_back(float((y * kWidth + x) % 256) / 255.0f);
            }
        return samples;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteTestImage(mTemp / "in.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, mPicture));
        ASSERT_TRUE(WriteTestImage(mTemp / "mix.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, Mirrored()));
    }

    std::vector<float> Mirrored() const
    {
        std::vector<float> samples(mPicture.size());
        for (std::size_t p = 0; p < mPicture.size() / 4; ++p)
            for (int c = 0; c < 4; ++c) samples[4 * p + std::size_t(c)] = mPicture[4 * (mPicture.size() / 4 - 1 - p) + std::size_t(c)];
        return samples;
    }

    // The integer depths within `tolerance` levels of float (colour counted by alpha).
    void ExpectDepthsAgree(const char* filter, const std::vector<std::string>& settings,
                           const std::vector<std::string>& extra = {}, double tolerance = 1.0)
    {
        SCOPED_TRACE(settings.empty() ? std::string("defaults") : settings.front());
        const std::vector<long> f = RenderLevels(mTemp, filter, mTemp / "in.png", settings, "float", extra);
        for (const char* depth : {"8", "16"})
            EXPECT_LE(LargestAlphaWeightedDifference(RenderLevels(mTemp, filter, mTemp / "in.png", settings, depth, extra), f),
                      tolerance + 0.5)
                << depth;
    }

    TempFolder mTemp;
    std::vector<float> mPicture = Picture();
};

TEST_F(KrvhostImageFilters, CompositeEachDepthAlike)
{
    const std::vector<std::string> layer = {"--layer", "Mix Layer=" + std::string(mTemp / "mix.png")};
    // The integer composites round their blends on the way: up to three levels. Left out: the
    // dissolve, whose pixels each fall by a draw against their own depth's alpha, and "Add
    // Premultiplied" at half opacity, whose float sum keeps what passes full before it is laid
    // over the source (the integer builds clamp it first).
    for (const char* mode : {"Behind", "In front", "Multiply", "Screen", "Difference", "Alpha Mask", "Add Premultiplied",
                             "Boost Bias"})
        for (const char* opacity : {"Opacity=255", "Opacity=128"})
            if (std::string(mode) != "Add Premultiplied" || std::string(opacity) != "Opacity=128")
                ExpectDepthsAgree("KRV Composite", {std::string("Transfer Mode=") + mode, opacity}, layer, 3.0);
}

TEST_F(KrvhostImageFilters, AlphaMapEachDepthAlike)
{
    for (const char* level : {"Output Level=0", "Output Level=127.5", "Output Level=255", "Output Level=511"})
        ExpectDepthsAgree("KRV Alpha Map", {"Alpha Map=Triangular", level});
    ExpectDepthsAgree("KRV Alpha Map", {"Alpha Map=Smooth"});
    ExpectDepthsAgree("KRV Alpha Map", {}, {}, 2.0);  // "Custom": the curve sampled at other places per depth
    ExpectDepthsAgree("KRV Alpha Map", {"Alpha Map=Triangular", "Mix with Original=50"});
}

TEST_F(KrvhostImageFilters, AlphaMapFromALegacyRecordInTheState)
{
    const std::vector<long> plain = RenderLevels(mTemp, "KRV Alpha Map", mTemp / "in.png", {}, "float");
    for (bool bigEndian : {false, true}) {
        const std::string state = mTemp / (bigEndian ? "big.state" : "native.state");
        WriteFile(state, LegacyState(250, bigEndian));
        std::vector<std::vector<long>> renders;
        for (const char* depth : {"8", "16", "float"})
            renders.push_back(RenderLevels(mTemp, "KRV Alpha Map", mTemp / "in.png", {}, depth, {"--load-state", state}));
        ASSERT_EQ(renders[2].size(), mPicture.size());
        // The record's curve: clear pixels become 0.9 opaque, opaque ones 0.1.
        for (std::size_t p = 0; p < mPicture.size() / 4; ++p) {
            const double alpha = mPicture[4 * p + 3];
            const double want = 0.9 - 0.8 * std::min(255.0, std::floor(alpha * 255.0)) / 256.0;
            ASSERT_NEAR(double(renders[2][4 * p + 3]) / 255.0, want, 2.5 / 255.0) << p << (bigEndian ? " big-endian" : "");
        }
        for (int k : {0, 1}) EXPECT_LE(LargestAlphaWeightedDifference(renders[std::size_t(k)], renders[2]), 1.5) << k;
        EXPECT_NE(renders[2], plain) << "the record's curve, not the default tent";
    }
}

TEST_F(KrvhostImageFilters, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    const std::vector<std::string> modes = {
        "Behind",       "In front",          "Dissolve",           "Add",               "Multiply",
        "Screen",       "Overlay",           "Soft light",         "Hard light",        "Darken",
        "Lighten",      "Difference",        "Hue",                "Saturation",        "Color",
        "Luminosity",   "Alpha Mask",        "Luma Mask",          "Inverse Alpha Mask", "Inverse Luma Mask",
        "Add Premultiplied", "Add Alpha",    "Lighter",            "Darker",            "Scale Multiply",
        "Scale Screen", "Difference X 2",    "Difference X 4",     "Subtract",          "Boost Expo 1",
        "Boost Expo 2", "Boost Eq Power +",  "Boost Eq Power -",   "Boost Bias",        "50 50 Mix"};
    ExpectInfoRows(mTemp, "KRV Composite", "KRV Composite", 81,
                   {{8, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {9, 0x7E000C, "Mix Layer", "layer", none, none, {}, -1, {}},
                    {10, 1, "Opacity", "slider", {0, 255}, {0, 255}, {255}, 1, {}},
                    {11, 2, "Transfer Mode", "popup", none, none, {1}, -1, modes, true},
                    {12, 3, "Transfer Alpha", "checkbox", none, none, {1}, -1, {}},
                    {13, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}});
    ExpectInfoRows(mTemp, "KRV Alpha Map", "KRV Alpha Map", 73,
                   {{2, 1, "Alpha Map", "popup", none, none, {3}, -1, {"Triangular", "Smooth", "Custom"}, true},
                    {3, 0x71008E, "Curve Shape", "arbitrary data", none, none, {0}, -1, {}, true},
                    {4, 2, "Output Level", "slider", {0, 511}, {0, 255}, {255}, 1, {}, true},
                    {5, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}, true}});
}

} // namespace
} // namespace krvhost_test
