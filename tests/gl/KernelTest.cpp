/*
 * Compares the tap counts and weights of the filter kernels with values worked out by hand or in
 * double precision. The named kernels are complete once constructed and are read through count and
 * weights, while a plain Kernel is driven through Resize and Finalize. Sized kernels are checked
 * for their tables, for long rows and for unusable sizes, the interpolation kernels for samples of
 * their filter curves. Whole tables are compared in ExpectWeights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "gl/draw/Kernel.h"

using namespace OGL_KRV6_AE;

namespace {

std::vector<float> Weights(const Kernel& k) { return std::vector<float>(k.weights, k.weights + k.count); }

// The count is asserted first because a mismatch could send the loop past the end of want.
// ASSERT_EQ leaves only this helper, so the calling test goes on with its next kernel. A tolerance
// of 0 asks for exact weights.
void ExpectWeights(const Kernel& k, const std::vector<double>& want, double tolerance, const std::string& what) {
  ASSERT_EQ(k.count, int(want.size())) << what;
  for (int i = 0; i < k.count; ++i) EXPECT_NEAR(k.weights[i], want[std::size_t(i)], tolerance) << what << " tap " << i;
}

}  // namespace

TEST(GLKernel, SizesGiveOddTapCounts) {
  // The tap count is the smallest odd number not below the size: 3 stays 3, while 3.5 and 4 both
  // give 5.
  const struct {
    float size;
    int taps;
  } rows[] = {{0.5f, 1}, {1, 1}, {1.5f, 3}, {2, 3}, {3, 3}, {3.5f, 5}, {4, 5}, {5, 5}, {6, 7}, {9, 9}};
  for (const auto& row : rows) {
    Kernel k;
    EXPECT_TRUE(k.Resize(row.size));
    EXPECT_EQ(k.count, row.taps) << row.size;
  }
  Kernel k;
  k.Finalize();
  EXPECT_EQ(k.count, 0);
  EXPECT_EQ(k.weights, nullptr);
}

TEST(GLKernel, TheWeightTablesOfTheSizedKinds) {
  ExpectWeights(PascalKernel(1, 1), {1}, 0, "pascal 1");
  ExpectWeights(PascalKernel(2, 1), {0.25, 0.5, 0.25}, 1e-7, "pascal 2");
  ExpectWeights(PascalKernel(3, 1), {0.25, 0.5, 0.25}, 1e-7, "pascal 3");
  ExpectWeights(PascalKernel(4, 1), {1 / 16.0, 4 / 16.0, 6 / 16.0, 4 / 16.0, 1 / 16.0}, 1e-7, "pascal 4");
  ExpectWeights(PascalKernel(5, 1), {1 / 16.0, 4 / 16.0, 6 / 16.0, 4 / 16.0, 1 / 16.0}, 1e-7, "pascal 5");
  ExpectWeights(PascalKernel(7, 1), {1 / 64.0, 6 / 64.0, 15 / 64.0, 20 / 64.0, 15 / 64.0, 6 / 64.0, 1 / 64.0}, 1e-7,
                "pascal 7");
  // Three ones, with neighbours summed twice: 1 1 1, then 1 2 2 1, then 1 3 4 3 1, which adds up
  // to 12.
  ExpectWeights(PascalKernel(5, 3), {1 / 12.0, 3 / 12.0, 4 / 12.0, 3 / 12.0, 1 / 12.0}, 1e-7, "pascal 5 three ones");
  ExpectWeights(BoxKernel(1), {1}, 0, "box 1");
  ExpectWeights(BoxKernel(2.5f), {0.3, 0.4, 0.3}, 1e-7, "box 2.5");
  ExpectWeights(BoxKernel(3), {1 / 3.0, 1 / 3.0, 1 / 3.0}, 1e-7, "box 3");
  ExpectWeights(BoxKernel(4), {0.125, 0.25, 0.25, 0.25, 0.125}, 1e-7, "box 4");
  ExpectWeights(TriangleKernel(4), {0, 0.25, 0.5, 0.25, 0}, 1e-7, "triangle 4");
  ExpectWeights(TriangleKernel(5), {0, 1 / 6.0, 1 / 3.0, 1 / 3.0, 1 / 6.0}, 1e-7, "triangle 5");
  // The weights follow min(i, size - i), scaled to a sum of 1. For 3.5 that is 0, 1, 1.5, 0.5,
  // -0.5 over 2.5, so the fifth tap, past the size, is negative.
  ExpectWeights(TriangleKernel(3.5f), {0, 0.4, 0.6, 0.2, -0.2}, 1e-6, "triangle 3.5");
  // Sigma counts in half sizes: one tap out is 1 / 2.5 = 0.4, and exp(-0.16 / 0.5) = 0.726 is the
  // ratio of 0.2414 to 0.3324.
  ExpectWeights(GaussianKernel(5, 0.5f), {0.0924, 0.2414, 0.3324, 0.2414, 0.0924}, 1e-4, "gauss 5 0.5");
  ExpectWeights(GaussianKernel(5, 1), {0.1689, 0.2148, 0.2326, 0.2148, 0.1689}, 1e-4, "gauss 5 1");
}

TEST(GLKernel, LongPascalRowsAreBinomialsAndStayFinite) {
  // Row 40 from lgamma, against the in-place build.
  PascalKernel k(41, 1);
  ASSERT_EQ(k.count, 41);
  for (int i = 0; i < 41; ++i) {
    // C(40, i) / 2^40 taken through logarithms, which keeps the factorials small. The weights run
    // from about 1e-12 to 0.125, hence an absolute plus a relative tolerance below.
    const double c = std::exp(std::lgamma(41.0) - std::lgamma(i + 1.0) - std::lgamma(41.0 - i) - 40 * std::log(2.0));
    EXPECT_NEAR(k.weights[i], c, 1e-7 + 1e-5 * c) << i;
  }
  // The plain binomials of this row add up to 2^3000, far beyond a float or a double, so finite
  // weights need scaling during the build.
  PascalKernel wide(3001, 1);
  ASSERT_EQ(wide.count, 3001);
  double sum = 0;
  for (float w : Weights(wide)) {
    ASSERT_TRUE(std::isfinite(w));
    sum += w;
  }
  EXPECT_NEAR(sum, 1.0, 1e-4);
}

TEST(GLKernel, SizesOutOfRangeGiveOneTapOrTheLargestKernel) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Plus infinity belongs to the one-tap group, unlike the finite 1e9 below, which gets kMaxTaps.
  for (float size : {nan, inf, -inf, -1.0f, 0.0f, 0.25f}) {
    ExpectWeights(PascalKernel(size, 1), {1}, 0, "pascal " + std::to_string(size));
    ExpectWeights(BoxKernel(size), {1}, 0, "box " + std::to_string(size));
    ExpectWeights(TriangleKernel(size), {1}, 0, "triangle " + std::to_string(size));
    ExpectWeights(GaussianKernel(size, 1), {1}, 0, "gauss " + std::to_string(size));
  }
  // A sigma of 0 has no finite weights: the single tap.
  ExpectWeights(GaussianKernel(5, 0), {1}, 0, "gauss sigma 0");
  // A huge size stops at the taps that reach every pixel of the largest image.
  BoxKernel huge(1e9f);
  EXPECT_EQ(huge.count, Kernel::kMaxTaps);
  EXPECT_EQ(GaussianKernel(1e9f, 1).count, Kernel::kMaxTaps);
  EXPECT_NEAR(std::accumulate(huge.weights, huge.weights + huge.count, 0.0), 1.0, 1e-3);
}

TEST(GLKernel, InterpolationKernelsSampleTheirFiltersAtHalfPixels) {
  auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); };
  auto normalised = [](std::vector<double> w) {
    const double s = std::accumulate(w.begin(), w.end(), 0.0);
    for (double& v : w) v /= s;
    return w;
  };
  // Lanczos at 0, 0.5 and 1 pixels.
  const double l3h = sinc(0.5) * sinc(0.5 / 3), l3o = sinc(1) * sinc(1 / 3.0);
  // Samples half a pixel apart add up to about 2 rather than 1, so each expected row is normalised
  // before the comparison.
  ExpectWeights(Lanczos3Kernel(), normalised({l3o, l3h, 1, l3h, l3o}), 1e-6, "lanczos3");
  ExpectWeights(Lanczos2Kernel(), normalised({sinc(0.5) * sinc(0.25), 1, sinc(0.5) * sinc(0.25)}), 1e-6, "lanczos2");
  // The cubics at 0, 0.5 and 1: B-spline 4/6, 23/48, 1/6; Catmull-Rom 1, 9/16, 0;
  // Mitchell (1/3, 1/3) 16/18, 0.5347..., 1/18.
  ExpectWeights(BSplineKernel(), normalised({1 / 6.0, 23 / 48.0, 4 / 6.0, 23 / 48.0, 1 / 6.0}), 1e-6, "b-spline");
  ExpectWeights(CatmulKernel(), normalised({0, 9 / 16.0, 1, 9 / 16.0, 0}), 1e-6, "catmull-rom");
  const double m = (7.0 * 0.125 - 12.0 * 0.25 + 16.0 / 3) / 6;  // (12-9B-6C)x^3 + (-18+12B+6C)x^2 + (6-2B), B=C=1/3
  ExpectWeights(MitchellKernel(), normalised({1 / 18.0, m, 16 / 18.0, m, 1 / 18.0}), 1e-6, "mitchell");
}
