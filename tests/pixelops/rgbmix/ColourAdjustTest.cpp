#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pixelops/rgbmix/ColourAdjust.h"
#include "pixelops/rgbmix/ColourPipeline.h"
#include "platform/math/FastPow.h"

namespace {

TEST(ColourAdjust, FactorsAndChannelCurves) {
  EXPECT_FLOAT_EQ(CalculateBrightnessFactor(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(CalculateBrightnessFactor(50.0f), 151.0f / 51.0f);
  EXPECT_FLOAT_EQ(CalculateContrastFactor(50.0f), 2.0f);
  EXPECT_FLOAT_EQ(CalculateContrastFactor(-50.0f), 0.5f);
  EXPECT_FLOAT_EQ(CalculateContrastFactor(0.0f), 1.0f);
  // Positive contrast steepens around the middle; negative bends a symmetric S-curve.
  EXPECT_FLOAT_EQ(AdjustChannel(0.75f, 50.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(AdjustChannel(0.75f, -50.0f, 0.0f), 0.6875f);
  EXPECT_FLOAT_EQ(AdjustChannel(0.25f, -50.0f, 0.0f), 0.3125f);
  EXPECT_FLOAT_EQ(AdjustChannel(0.4f, 0.0f, 50.0f), 0.4f * 151.0f / 51.0f);
  // Contrast 100 is a threshold rather than an infinite slope.
  EXPECT_EQ(AdjustChannel(0.49f, 100.0f, 0.0f), 0.0f);
  EXPECT_EQ(AdjustChannel(0.5f, 100.0f, 0.0f), 1.0f);
  EXPECT_TRUE(std::isfinite(AdjustChannel(0.3f, 250.0f, 400.0f)));
}

TEST(ColourAdjust, LevelsReadTheTableInsideAndComputeOutside) {
  const LevelsCurve curve(LevelsSettings{0.0f, 255.0f, 2.0f, 0.0f, 255.0f});
  ASSERT_EQ(curve.Table().size(), size_t(LevelsCurve::kTableSize));
  EXPECT_NEAR(curve(0.25f), 0.5f, 1e-3f);
  EXPECT_NEAR(curve(1.0f), 1.0f, 1e-4f);
  // 1.5 lies outside the half-open table range: computed directly, not read past the end.
  EXPECT_EQ(curve(1.5f), curve.Direct(1.5f));
  EXPECT_EQ(curve(1.5f), FastPow(1.5f, 0.5f));
  EXPECT_NEAR(curve(1.5f), std::sqrt(1.5f), 2e-3f);
  EXPECT_EQ(curve(-0.6f), -FastPow(0.6f, 0.5f));
  EXPECT_NEAR(curve(-0.6f), -std::sqrt(0.6f), 2e-3f);
  // The largest value below 1.5 still interpolates inside the table.
  EXPECT_NEAR(curve(std::nextafter(1.5f, 0.0f)), std::sqrt(1.5f), 2e-3f);
  // Below black the curve is mirrored.
  EXPECT_NEAR(curve(-0.25f), -0.5f, 1e-3f);
  EXPECT_EQ(curve(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(ColourAdjust, LevelsTableCoversMinusHalfToOneAndAHalf) {
  std::vector<float> table;
  MakeLGLookupTableFloat(51.0f, 204.0f, 1.0f, 0.0f, 255.0f, table);
  ASSERT_EQ(table.size(), size_t(4097));
  EXPECT_NEAR(table[1024 + 409], 0.0f, 1e-3f);      // input 0.2 is black
  EXPECT_NEAR(table[1024 + 1638], 1.0f, 1e-3f);     // input 0.8 is white
  EXPECT_NEAR(table[1024 + 1024], 0.5f, 1e-3f);     // the middle stays
  std::vector<float> flat;
  MakeLGLookupTableFloat(0.0f, 255.0f, 1.0f, 128.0f, 128.0f, flat);
  for (float v : flat) ASSERT_EQ(v, 128.0f / 255.0f);
}

// Gamma 0 or below raised to 1 / gamma would give infinities: it counts as 0.01.
TEST(ColourAdjust, GammaAtOrBelowZeroCountsAsAHundredth) {
  for (float gamma : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    const LevelsCurve bad(LevelsSettings{0.0f, 255.0f, gamma, 0.0f, 255.0f});
    const LevelsCurve guarded(LevelsSettings{0.0f, 255.0f, 0.01f, 0.0f, 255.0f});
    for (size_t i = 0; i < bad.Table().size(); ++i) {
      ASSERT_TRUE(std::isfinite(bad.Table()[i])) << gamma << " " << i;
      ASSERT_EQ(bad.Table()[i], guarded.Table()[i]);
    }
    EXPECT_TRUE(std::isfinite(bad(3.0f)));
    std::vector<uint32_t> table;
    MakeConcatenatedLookupTable(0.0f, 0.0f, LevelsSettings{0.0f, 255.0f, gamma, 0.0f, 255.0f}, table, 10, 255);
    for (uint32_t v : table) ASSERT_LE(v, 255u);
    EXPECT_EQ(table[512], 0u);  // (0.5)^100 rounds to black
  }
}

TEST(IntegerLookups, ContrastHundredIsAThreshold) {
  std::vector<uint32_t> table;
  MakeBCLookup(0.0f, 100.0f, table, 10, 255);
  ASSERT_EQ(table.size(), size_t(1025));
  for (size_t j = 0; j < 512; ++j) ASSERT_EQ(table[j], 0u) << j;
  for (size_t j = 512; j <= 1024; ++j) ASSERT_EQ(table[j], 255u) << j;
}

TEST(IntegerLookups, NeutralTablesRoundToTheChannelScale) {
  std::vector<uint32_t> table;
  MakeBCLookup(0.0f, 0.0f, table, 10, 255);
  for (size_t j = 0; j <= 1024; ++j) ASSERT_EQ(table[j], uint32_t(std::lround(double(j) * 255.0 / 1024.0))) << j;
  // 16-bit: the lower half is exact, the upper half one unit low, so the top is 32767.
  MakeBCLookup(0.0f, 0.0f, table, 13, 32768);
  ASSERT_EQ(table.size(), size_t(8193));
  for (size_t j = 0; j < 4096; ++j) ASSERT_EQ(table[j], uint32_t(4 * j)) << j;
  for (size_t j = 4096; j <= 8192; ++j) ASSERT_EQ(table[j], uint32_t(4 * j - 1)) << j;
  EXPECT_EQ(table[8192], 32767u);
}

TEST(IntegerLookups, NegativeContrastIsASymmetricSCurve) {
  std::vector<uint32_t> table;
  MakeBCLookup(0.0f, -60.0f, table, 10, 255);
  for (size_t j = 0; j <= 1024; ++j) {
    ASSERT_NEAR(double(table[j]) + double(table[1024 - j]), 255.0, 1.0) << j;
    if (j > 0) ASSERT_GE(table[j], table[j - 1]);
  }
  EXPECT_LE(table[1024], 255u);
  EXPECT_GT(table[256], 255u / 4);  // the dark quarter is lifted toward the middle
  MakeBCLookup(60.0f, -60.0f, table, 13, 32768);
  EXPECT_EQ(table[8192], 32768u);  // brightened, clamped at full
}

TEST(IntegerLookups, ConcatenatedTableAppliesLevelsAfterBrightnessAndContrast) {
  std::vector<uint32_t> plain, joined;
  MakeBCLookup(20.0f, 30.0f, plain, 10, 255);
  MakeConcatenatedLookupTable(20.0f, 30.0f, LevelsSettings{0.0f, 255.0f, 1.0f, 0.0f, 255.0f}, joined, 10, 255);
  for (size_t j = 0; j <= 1024; ++j) ASSERT_NEAR(double(joined[j]), double(plain[j]), 1.0) << j;
  // 16-bit: the levels settings are scaled by 32768 / 255 in single precision.
  MakeConcatenatedLookupTable(0.0f, 0.0f, LevelsSettings{0.0f, 255.0f, 1.0f, 16.0f, 235.0f}, joined, 13, 32768);
  const float scale = float(32768.0 / 255.0);
  EXPECT_EQ(joined[0], uint32_t(16.0f * scale));
  EXPECT_EQ(joined[8192], uint32_t(235.0f * scale));
  // A gamma of 2 lifts the middle: sqrt(0.5) of the output range above its black.
  MakeConcatenatedLookupTable(0.0f, 0.0f, LevelsSettings{0.0f, 255.0f, 2.0f, 0.0f, 255.0f}, joined, 10, 255);
  EXPECT_NEAR(double(joined[512]), std::sqrt(127.5 / 255.0) * 255.0, 1.0);
}

TEST(ColourPipelineSetup, TablesAreSharedWhereChannelsAgree) {
  CompositeDataBlock block;
  block.brightnessRed = block.brightnessGreen = 20.0f;
  block.contrastRed = block.contrastGreen = 10.0f;
  block.brightnessBlue = -30.0f;
  const ColourPipeline pipe(block);
  EXPECT_TRUE(pipe.Active());
  EXPECT_FALSE(pipe.LevelsActive());
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(pipe.Apply(0, 0.3f), AdjustChannel(0.3f, 10.0f, 20.0f));
  EXPECT_FLOAT_EQ(pipe.Apply(2, 0.3f), AdjustChannel(0.3f, 0.0f, -30.0f));
#else
  EXPECT_TRUE(pipe.SharesTable(0, 1));
  EXPECT_FALSE(pipe.SharesTable(0, 2));
  std::vector<uint32_t> red;
  MakeBCLookup(20.0f, 10.0f, red, ColourPipeline::kBits, BuildTraits::kWhiteLevel);
  EXPECT_EQ(pipe.Table(0), red);
#if defined(KRV_BUILD_8BIT)
  // Bytes read the large table at (i * 1023) >> 8: entries 0 to 1019.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(pipe.Apply(0, i), int64_t(red[size_t((i * 1023) >> 8)])) << i;
#else
  for (int v : {0, 4, 16384, 32767, 32768}) ASSERT_EQ(pipe.Apply(2, v), int64_t(pipe.Table(2)[size_t(v >> 2)]));
#endif
#endif
  // Levels take one table (red's brightness and contrast with the levels) for all three.
  block.levels = 1;
  block.gamma = 1.5f;
  const ColourPipeline levels(block);
  EXPECT_TRUE(levels.LevelsActive());
#if !defined(KRV_BUILD_FLOAT)
  EXPECT_TRUE(levels.SharesTable(0, 1));
  EXPECT_TRUE(levels.SharesTable(0, 2));
#else
  EXPECT_FLOAT_EQ(levels.Apply(2, 0.3f), levels.Levels()(AdjustChannel(0.3f, 0.0f, -30.0f)));
#endif
  // Identity levels with nothing else make no pipeline at all.
  CompositeDataBlock neutral;
  neutral.levels = 1;
  EXPECT_FALSE(ColourPipeline(neutral).Active());
}

}  // namespace
