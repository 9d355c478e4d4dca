/*
 * Checks the five-point and nine-point convolutions by recomputing the expected pixels from the
 * source with plain scalar code. Two references serve the cross: one in double precision, compared
 * within a tolerance, and one in single precision, compared byte for byte in float builds. Both
 * compute all four channels first, after which the mode predicates choose between the filtered
 * channel and the centre pixel's own. The remaining tests cover clear and uniform input, rendering
 * in place, thresholds and single-channel float maps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "ConvolveTestSupport.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "pixelops/floatmap/Float32Map.h"

using namespace ConvolveTest;

namespace {

// Exact equality with no tolerance, for results that must be copies or come from the same
// arithmetic.
bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The cross's result by its formula, with neighbours beyond the image repeating the edge.
Px CrossFormula(const PixWorld& src, long x, long y, const FivePointConvolutionParams& p) {
  const long w = src.GetWidth(), h = src.GetHeight();
  // The order top, left, centre, right, bottom must match that of wt, since the loop pairs them by
  // index.
  const Px n[5] = {Get(src, x, std::max(y - 1, 0L)), Get(src, std::max(x - 1, 0L), y), Get(src, x, y),
                   Get(src, std::min(x + 1, w - 1), y), Get(src, x, std::min(y + 1, h - 1))};
  const double wt[5] = {p.weightTop, p.weightLeft, p.weightCentre, p.weightRight, p.weightBottom};
  double a = 0, r = 0, g = 0, b = 0;
  const bool integer = BuildTraits::kIsInteger;
  for (int i = 0; i < 5; ++i) {
    // When premultiplied, a colour counts by tap weight times alpha, so a clear neighbour adds
    // none; otherwise colours are summed without regard to alpha. Neither form divides by the sum
    // of the weights.
    const double f = p.premultiplied ? wt[i] * n[i].a : wt[i];
    if (!p.premultiplied) a += wt[i] * n[i].a;
    else a += f;
    r += f * n[i].r, g += f * n[i].g, b += f * n[i].b;
  }
  if (!p.premultiplied) {
    auto lim = [&](double v) { return integer ? std::clamp(std::floor(v + 0.5), 0.0, kFull) : v; };
    return {lim(a), lim(r), lim(g), lim(b)};
  }
  if (integer) {
    const double alpha = std::clamp(std::floor(a + 0.5), 0.0, kFull);
    if (alpha == 0) return {0, 0, 0, 0};
    // The sum holds colour times alpha, so dividing by kFull gives a premultiplied colour, held to
    // at most alpha before alpha is divided out. With a white level of 255, alpha 128 and a sum of
    // 32640, that is 128, then 128 * 255 / 128 = 255. Both roundings belong to the expected
    // result.
    auto colour = [&](double s) { return std::floor(std::clamp(std::floor(s / kFull + 0.5), 0.0, alpha) * kFull / alpha + 0.5); };
    return {alpha, colour(r), colour(g), colour(b)};
  }
  // The bound is the smallest normal float: zero, negative and denormal alpha sums give a clear
  // pixel instead of a division by almost nothing.
  if (a < 1.1754944e-38) return {0, 0, 0, 0};
  return {a, r / a, g / a, b / a};
}

}  // namespace

TEST(FivePointConvolution, EveryModeWritesItsChannelsByTheFormula) {
  PixWorld source(19, 13), destination(19, 13);
  FillRandom(source, 41, true);
  FivePointConvolutionParams params;
  // Five different weights that sum to 1 keep the result in range and let a mix-up of two
  // neighbours show.
  params.weightTop = 0.1f, params.weightLeft = 0.3f, params.weightCentre = 0.25f;
  params.weightRight = 0.15f, params.weightBottom = 0.2f;
  for (bool premultiplied : {true, false})
    for (int mode = 0; mode <= 5; ++mode) {
      params.premultiplied = premultiplied;
      params.mode = mode;
      FivePointConvolution::Render(nullptr, source, destination, params);
      for (long y = 0; y < 13; ++y)
        for (long x = 0; x < 19; ++x) {
          const Px formula = CrossFormula(source, x, y, params), centre = Get(source, x, y);
          // A channel the mode leaves out must carry the source's centre value, not whatever the
          // destination held.
          const Px want{PointModeTakesAlpha(mode) ? formula.a : centre.a,
                        PointModeTakesChannel(mode, 0) ? formula.r : centre.r,
                        PointModeTakesChannel(mode, 1) ? formula.g : centre.g,
                        PointModeTakesChannel(mode, 2) ? formula.b : centre.b};
          ASSERT_TRUE(Near(Get(destination, x, y), want))
              << "mode " << mode << " premultiplied " << premultiplied << " at " << x << "," << y;
        }
    }
  // The loop above builds its expectation from these predicates, so it cannot tell whether they
  // are right; fixed answers for modes 5 and 1 pin them down.
  EXPECT_TRUE(PointModeTakesAlpha(5) && !PointModeTakesChannel(5, 0) && !PointModeTakesChannel(5, 2));
  EXPECT_TRUE(!PointModeTakesAlpha(1) && PointModeTakesChannel(1, 0) && PointModeTakesChannel(1, 2));
}

// The float premultiplied cross one channel at a time in single precision, taps in the order
// top, left, centre, right, bottom: the rounding every float render must reproduce exactly.
Pix FloatCrossBitForBit(const PixWorld& src, long x, long y, const FivePointConvolutionParams& p) {
  const long w = src.GetWidth(), h = src.GetHeight();
  const Pix* taps[5] = {&At(src, x, std::max(y - 1, 0L)), &At(src, std::max(x - 1, 0L), y), &At(src, x, y),
                        &At(src, std::min(x + 1, w - 1), y), &At(src, x, std::min(y + 1, h - 1))};
  const float weight[5] = {p.weightTop, p.weightLeft, p.weightCentre, p.weightRight, p.weightBottom};
  float a = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 5; ++i) {
    // Weight times alpha is rounded to float before it meets a colour; grouping the product
    // differently could change the last bit.
    const float wa = weight[i] * float(taps[i]->alpha);
    a += wa * 1.0f;
    r += wa * float(taps[i]->red), g += wa * float(taps[i]->green), b += wa * float(taps[i]->blue);
  }
  Pix result = Pix::Transparent;
  if (a >= 1.1754944e-38f) {
    // One reciprocal multiplied into three colours can round differently from three divisions, so
    // r / a is no substitute here.
    const float inverse = 1.0f / a;
    result.alpha = a, result.red = r * inverse, result.green = g * inverse, result.blue = b * inverse;
  }
  // Starting from the centre pixel keeps the source's bits in the channels outside the mode.
  Pix out = *taps[2];
  if (PointModeTakesAlpha(p.mode)) out.alpha = result.alpha;
  if (PointModeTakesChannel(p.mode, 0)) out.red = result.red;
  if (PointModeTakesChannel(p.mode, 1)) out.green = result.green;
  if (PointModeTakesChannel(p.mode, 2)) out.blue = result.blue;
  return out;
}

TEST(FivePointConvolution, FloatPremultipliedRowsMatchTheScalarSumsBitForBit) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "float rounding only";
  FivePointConvolutionParams params;
  // Sharpen-like negative neighbours, so alpha sums cancel to zero, tiny and negative values.
  params.weightTop = -0.784314f, params.weightLeft = -0.7f, params.weightCentre = 4.137255f;
  // The five weights add up to about 1.003, but a clear centre between four opaque neighbours
  // gives an alpha sum of about -3.134, which must come out as a clear pixel.
  params.weightRight = -0.9f, params.weightBottom = -0.75f;
  // Widths around the edge columns and the inner row pass; one picture of tiny alphas.
  for (long width : {1L, 2L, 3L, 4L, 5L, 33L})
    for (unsigned seed : {3u, 4u}) {
      PixWorld source(width, 6), destination(width, 6);
      FillRandom(source, seed, true);
      // Factors of 0, 1e-37 and 2e-37 along the diagonals bring alpha sums close to the smallest
      // normal float, 1.1754944e-38, where the choice between a clear and a divided pixel is made.
      if (seed == 4u)
        for (long y = 0; y < 6; ++y)
          for (long x = 0; x < width; ++x) At(source, x, y).alpha *= 1e-37f * float((x + y) % 3);
      for (int mode = 0; mode <= 5; ++mode) {
        params.mode = mode;
        FivePointConvolution::Render(nullptr, source, destination, params);
        for (long y = 0; y < 6; ++y)
          for (long x = 0; x < width; ++x) {
            const Pix want = FloatCrossBitForBit(source, x, y, params), got = At(destination, x, y);
            // Comparing bytes also tells +0 from -0, which == would treat as equal.
            ASSERT_EQ(std::memcmp(&want, &got, sizeof(Pix)), 0)
                << "width " << width << " seed " << seed << " mode " << mode << " at " << x << "," << y;
          }
      }
    }
}

TEST(FivePointConvolution, UniformStaysAndClearCrossIsTransparent) {
  PixWorld source(7, 5), destination(7, 5);
  const Pix grey = Make(kFull, kFull / 2, kFull / 4, kFull / 8);
  FillConstant(source, grey);
  At(source, 3, 2) = Pix::Transparent;
  // With (3,2) and its four neighbours clear, that cross has no alpha to divide by. The cross at
  // (0,0) reads the corner three times, then (1,0) and (0,1), all still grey, so it must give the
  // grey back.
  At(source, 3, 1) = At(source, 3, 3) = At(source, 2, 2) = At(source, 4, 2) = Pix::Transparent;
  FivePointConvolution::Render(nullptr, source, destination, FivePointConvolutionParams{});
  EXPECT_TRUE(SamePixel(At(destination, 3, 2), Pix::Transparent));
  EXPECT_TRUE(Near(Get(destination, 0, 0), Get(source, 0, 0), BuildTraits::kIsInteger ? 1.01 : 1e-6));
}

TEST(FivePointConvolution, InPlaceReadsTheUnfilteredRows) {
  PixWorld source(9, 8), work(9, 8), expected(9, 8);
  FillRandom(source, 8, true);
  source.CopyTo(work);
  FivePointConvolutionParams params;
  FivePointConvolution::Render(nullptr, source, expected, params);
  // Going down the image, row y needs the old row y - 1, which an in-place render has already
  // replaced; overwriting directly would feed filtered rows into later sums.
  FivePointConvolution::Render(nullptr, work, work, params);
  for (long y = 0; y < 8; ++y)
    for (long x = 0; x < 9; ++x) ASSERT_TRUE(SamePixel(At(work, x, y), At(expected, x, y))) << x << "," << y;
}

TEST(FivePointConvolution, ThresholdsOtherThanTheFullRangeMixBack) {
  PixWorld source(16, 16), plain(16, 16), limited(16, 16);
  FillRandom(source, 77, false);
  FivePointConvolutionParams params;
  FivePointConvolution::Render(nullptr, source, plain, params);
  // A high threshold of 10 lets red move by at most 10/255 of the white level, plus one unit for
  // rounding: 11 at a white level of 255.
  params.thresholdHigh = 10.0f;
  FivePointConvolution::Render(nullptr, source, limited, params);
  bool changed = false;
  for (long y = 0; y < 16; ++y)
    for (long x = 0; x < 16; ++x) {
      changed = changed || !SamePixel(At(plain, x, y), At(limited, x, y));
      const Px s = Get(source, x, y), l = Get(limited, x, y);
      ASSERT_LE(std::fabs(l.r - s.r), 10.0 / 255.0 * kFull + 1.0) << x << "," << y;
    }
  // Without a pixel that differs from the plain render, an ignored threshold could go unnoticed.
  EXPECT_TRUE(changed);
}

TEST(FivePointConvolution, FloatMapCrossInPlaceAndApart) {
  // Float32Map takes rows before columns, so these are 6 rows of 5, the reverse of PixWorld's
  // width and height.
  Float32Map source(6, 5, 0, 0, false, false), destination(6, 5, 0, 0, false, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x) source.At(y, x) = float(y * 10 + x * x);
  FivePointConvolutionParams params;
  params.weightTop = 1, params.weightLeft = 2, params.weightCentre = 3, params.weightRight = 4, params.weightBottom = 5;
  FivePointConvolution::RenderFloatMap(nullptr, source, destination, params);
  // Repeats the edges. The weights sum to 15 and nothing divides by that: at (0,0) the expected
  // value is 1*0 + 2*0 + 3*0 + 4*1 + 5*10 = 54.
  auto v = [&](int y, int x) { return source.At(std::clamp(y, 0, 5), std::clamp(x, 0, 4)); };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x)
      ASSERT_FLOAT_EQ(destination.At(y, x),
                      v(y - 1, x) + 2 * v(y, x - 1) + 3 * v(y, x) + 4 * v(y, x + 1) + 5 * v(y + 1, x));
  // Must follow the loop above, whose expectation reads the source that this render overwrites;
  // the separate result is now the reference.
  FivePointConvolution::RenderFloatMap(nullptr, source, source, params);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_FLOAT_EQ(source.At(y, x), destination.At(y, x));
}

TEST(NinePointConvolution, ModeFiveWeighsAlphaOtherModesCopy) {
  PixWorld source(11, 9), destination(11, 9);
  FillRandom(source, 12, true);
  NinePointConvolutionParams params;
  const uint32_t weights[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::copy(weights, weights + 9, params.weights);
  // The weights sum to 45 but the divisor is 2^5 = 32, so a uniform full alpha would reach about
  // 1.41 times white and is held at kFull in integer builds.
  params.divisorExponent = 5;
  NinePointConvolution::Render(nullptr, source, destination, params);
  for (long y = 0; y < 9; ++y)
    for (long x = 0; x < 11; ++x) {
      double sum = 0;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          sum += weights[r * 3 + c] * Get(source, std::clamp(x + c - 1, 0L, 10L), std::clamp(y + r - 1, 0L, 8L)).a;
      double alpha = sum / 32.0;
      // Integer builds drop the fraction, and the tolerance of 0 below insists on it: a sum of 95
      // gives 95 / 32 = 2.97, hence 2 and not 3.
      if (BuildTraits::kIsInteger) alpha = std::min(std::floor(alpha), kFull);
      const Px s = Get(source, x, y);
      ASSERT_TRUE(Near(Get(destination, x, y), {alpha, s.r, s.g, s.b}, BuildTraits::kIsInteger ? 0 : 1e-6))
          << x << "," << y;
    }
  // Defaults sum to 1024 = 2^10: a uniform alpha stays.
  FillConstant(source, Make(kFull * 0.6, kFull, 0, 0));
  NinePointConvolution::Render(nullptr, source, destination, NinePointConvolutionParams{});
  EXPECT_TRUE(SamePixel(At(destination, 5, 4), At(source, 5, 4)));
  for (int mode = 0; mode <= 4; ++mode) {
    FillRandom(source, unsigned(mode), true);
    // Clearing the destination keeps the previous render's pixels from passing for a copy. The
    // weights stay set, so a mode that applied them would alter alpha.
    FillConstant(destination, Pix::Transparent);
    params.mode = mode;
    NinePointConvolution::Render(nullptr, source, destination, params);
    for (long y = 0; y < 9; ++y)
      for (long x = 0; x < 11; ++x) ASSERT_TRUE(SamePixel(At(destination, x, y), At(source, x, y))) << mode;
  }
  Float32Map from(3, 4, 0, 0, false, false), to(3, 4, 0, 0, false, false);
  // Row 2, column 3 is the last cell of a map of 3 rows and 4 columns, so swapped indices would
  // not find it.
  from.At(2, 3) = 0.75f;
  NinePointConvolution::RenderFloatMap(from, to);
  EXPECT_EQ(to.At(2, 3), 0.75f);
}
