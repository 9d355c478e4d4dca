/*
 * Builds Gaussian and spread kernels and checks their integer taps by value, then pins down the
 * bias table, the sum and factor helpers and the periodic noise. One kernel object is rebuilt in
 * place by successive calls, and each result is read through half, length and the leading weights.
 * Image limits, the step and the scale are varied one at a time, so a failure points at the
 * argument that caused it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixelops/blur/ConvolutionKernel.h"
#include "pixelops/blur/ConvolutionSupport.h"
#include "pixelops/blur/Noise2.h"
#include "platform/math/NumericUtilities.h"

namespace {
// Only the first length weights belong to the kernel, so entries past them stay out of the
// comparison.
std::vector<int> Taps(const ConvolutionKernel& k) { return {k.weights.begin(), k.weights.begin() + k.length}; }
const KernelLimits kNoImage{};
}  // namespace

TEST(GaussianKernel, SigmaOneAndSmallSigmas) {
  ConvolutionKernel k;
  // The taps are 100 × exp(-d² / 2) cut to whole numbers: 60.65 gives 60, 13.53 gives 13, 1.11
  // gives 1 and d = 4 gives 0. Half counts the centre, so 4 makes 2 × 4 - 1 = 7 taps.
  MakeGaussianKernel(k, 1.0f, 0.0f, 100.0f, 1.0f, 1, kNoImage);
  EXPECT_TRUE(k.built);
  EXPECT_EQ(k.half, 4);
  EXPECT_EQ(k.length, 7);
  EXPECT_EQ(k.centre, 3);
  EXPECT_EQ(Taps(k), (std::vector<int>{1, 13, 60, 100, 60, 13, 1}));
  EXPECT_EQ(k.sum, 248);
  EXPECT_EQ(k.absoluteSum, 248);
  EXPECT_TRUE(k.nonNegative);
  // At sigma 0.3 the neighbour is 100 × exp(-5.56) = 0.39, cut to 0, which leaves the centre
  // alone; 0 and NaN must end in the same single tap.
  for (float sigma : {0.3f, 0.0f, NAN}) {
    MakeGaussianKernel(k, sigma, 0.0f, 100.0f, 1.0f, 1, kNoImage);
    EXPECT_EQ(Taps(k), (std::vector<int>{100})) << sigma;
  }
  // A step of 100 keeps the taps of at least 50: a box.
  MakeGaussianKernel(k, 1.0f, 0.0f, 100.0f, 1.0f, 100, kNoImage);
  EXPECT_EQ(Taps(k), (std::vector<int>{100, 100, 100}));
}

TEST(GaussianKernel, LimitedBySourceSize) {
  ConvolutionKernel k;
  // Sigma 50 alone would reach about 150 taps to each side, so the limit of 20 decides here; 400
  // would have allowed 199.
  MakeGaussianKernel(k, 50.0f, 0.0f, 100.0f, 1.0f, 1, KernelLimits{true, 20, 400});
  EXPECT_EQ(k.half, 9);  // 20 / 2 - 1
  MakeGaussianKernel(k, 50.0f, 0.0f, 100.0f, 1.0f, 1, KernelLimits{true, 3, 3});
  EXPECT_EQ(k.half, 1);  // never below one tap
  MakeGaussianKernel(k, 5000.0f, 0.0f, 100.0f, 1.0f, 1, kNoImage);
  EXPECT_EQ(k.half, ConvolutionKernel::kMaxHalf);
  EXPECT_EQ(k.length, ConvolutionKernel::kMaxTaps);
}

TEST(GaussianKernel, SkewResamplesTheProfile) {
  ConvolutionKernel k;
  MakeGaussianKernel(k, 1.0f, 1.0f, 100.0f, 1.0f, 1, kNoImage);
  // Position |j - 3|: the profile reversed.
  EXPECT_EQ(Taps(k), (std::vector<int>{100, 60, 13, 1, 13, 60, 100}));
}

TEST(SpreadKernel, StaircaseByQuality) {
  ConvolutionKernel k;
  MakeSpreadKernel(k, 0.0f, 0.0f, 0.0f, 100.0f, 1.0f, 1, kNoImage);
  EXPECT_EQ(k.length, 0);
  EXPECT_EQ(k.half, 0);
  EXPECT_TRUE(k.built);
  // Quality 5 (divisor 1): the profile as it is while half stays within 100.
  ConvolutionKernel g;
  MakeGaussianKernel(g, 3.0f, 0.0f, 100.0f, 1.0f, 1, kNoImage);
  MakeSpreadKernel(k, 3.0f, 0.0f, 0.0f, SpreadScaleForDivisor(1), 1.0f, 1, kNoImage);
  EXPECT_EQ(Taps(k), Taps(g));
  // Quality 0 (divisor 50, scale 20): a box of L[1], the profile at half / 2, where the
  // profile is above half of it.
  MakeSpreadKernel(k, 10.0f, 0.0f, 0.0f, SpreadScaleForDivisor(50), 1.0f, 50, kNoImage);
  ConvolutionKernel raw;
  MakeSpreadKernel(raw, 10.0f, 0.0f, 0.0f, 20.0f, 1.0f, 0, kNoImage);
  // The centre sits at index half - 1, so this slice runs from the peak outwards, as the
  // interpolation position half / 2 expects.
  const std::vector<int> profile(raw.weights.begin() + raw.half - 1, raw.weights.begin() + raw.length);
  const int level = InterpolateArrayValue(profile.data(), float(raw.half) / 2.0f, raw.half);
  for (int i = 0; i < k.length; ++i) EXPECT_EQ(k.weights[size_t(i)], level) << i;
  // Without this an empty kernel would pass the loop above unchecked.
  EXPECT_GT(k.length, 1);
  EXPECT_LT(k.half, raw.half);
  EXPECT_EQ(SpreadScaleForDivisor(28), 30.0f);
  EXPECT_EQ(SpreadScaleForDivisor(14), 50.0f);
  EXPECT_EQ(SpreadScaleForDivisor(8), 50.0f);
  EXPECT_EQ(SpreadScaleForDivisor(4), 100.0f);
}

TEST(ConvolutionSupport, BiasSumFactorAndClear) {
  int table[5];
  ComputeBlurBiasLookupTable(0.0f, 2, 5, table);
  for (int v : table) EXPECT_EQ(v, 256);
  ComputeBlurBiasLookupTable(2.0f, 0, 5, table);
  EXPECT_EQ(table[0], 256);
  EXPECT_EQ(table[1], 8 + 256 + 2);
  EXPECT_EQ(table[4], 512);
  ComputeBlurBiasLookupTable(-2.0f, 0, 5, table);
  EXPECT_EQ(table[2], 188);
  EXPECT_EQ(table[4], 1);
  int sum = 0;
  CorrectSum(sum, 0);
  EXPECT_EQ(sum, 1);
  sum = 7;
  CorrectSum(sum, 0);
  EXPECT_EQ(sum, 7);
  Convolution c;
  // A sum of 0 is taken as 1, so the factor is 65536 / 1.
  c.ComputeInsideFactor(0, 3);
  EXPECT_EQ(c.factor, 65536.0f);
  EXPECT_TRUE(c.factorUsable);
  c.ComputeInsideFactor(248, 100000);
  EXPECT_FALSE(c.factorUsable);  // (65536 - 264 × 248) × 100000 > 65536
  Pix128 line[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}};
  ClearLine(line, 2);
  EXPECT_EQ(line[1].blue, 0.0f);
  EXPECT_EQ(line[2].alpha, 9.0f);
  ClearLine(line, -1);
}

TEST(Noise2, ZeroOnLatticeAndPeriodic) {
  for (int y = -3; y <= 3; ++y)
    for (int x = -300; x <= 300; x += 7) EXPECT_EQ(Noise2(float(x), float(y), 256, 256), 0.0f) << x << " " << y;
  // A function that returned 0 everywhere would satisfy the bounds and the periodicity, so at
  // least one sample has to differ from it.
  bool nonZero = false;
  for (float x = 0.13f; x < 12.0f; x += 0.37f)
    for (float y = 0.29f; y < 5.0f; y += 0.61f) {
      const float n = Noise2(x, y, 8, 5);
      nonZero |= n != 0.0f;
      EXPECT_LE(std::fabs(n), 2.0f);
      EXPECT_NEAR(Noise2(x + 8.0f, y, 8, 5), n, 1e-5f);
      EXPECT_NEAR(Noise2(x, y + 5.0f, 8, 5), n, 1e-5f);
      EXPECT_NEAR(Noise2(x - 16.0f, y - 10.0f, 8, 5), n, 1e-4f);
    }
  EXPECT_TRUE(nonZero);
}

TEST(Noise2, FarNegativeCoordinatesAndBadPeriods) {
  // Below -45600 the shifted cell is negative: still a table index, still periodic.
  const float n = Noise2(-50000.25f, 3.5f, 16, 16);
  EXPECT_NEAR(Noise2(-50000.25f + 16.0f, 3.5f, 16, 16), n, 1e-3f);
  // NaN never equals itself, so comparing the call with itself also rejects a NaN result.
  EXPECT_EQ(Noise2(-1e30f, 1e30f, 256, 256), Noise2(-1e30f, 1e30f, 256, 256));
  // The point lies off the lattice, so these zeros come from the refused period and not from the
  // lattice rule.
  EXPECT_EQ(Noise2(0.5f, 0.5f, 0, 16), 0.0f);
  EXPECT_EQ(Noise2(0.5f, 0.5f, 16, -4), 0.0f);
  EXPECT_EQ(Noise2(0.5f, 0.5f, 300, 16), 0.0f);
  EXPECT_EQ(Noise2(NAN, 0.5f, 16, 16), 0.0f);
}
