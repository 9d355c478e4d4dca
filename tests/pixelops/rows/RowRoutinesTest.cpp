/*
 * Checks the colour interpolation, the fixed-point division parameters, the levels and gamma
 * tables and the pixel row routines against values worked out by hand. Colours are written as
 * fractions of white and compared within one step of the build's scale, so one table serves the
 * integer and float builds. Where the argument types themselves differ, as for light factors and
 * lookup tables, each build has its own branch with its own numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/DepthTestSupport.h"
#include "pixelops/rows/ColorInterpolation.h"
#include "pixelops/rows/FastDivision.h"
#include "pixelops/rows/LevelsGammaLookup.h"
#include "pixelops/rows/RowRoutines.h"

namespace {
constexpr double kWhite = double(BuildTraits::kWhiteLevel);
// One level of the integer scale, so a result rounded the other way still passes; the extra 1e-6
// absorbs the error of the division by white. At 8 bits this is about 0.0039.
constexpr double kStep = BuildTraits::kIsInteger ? 1.0 / kWhite + 1e-6 : 1e-5;
Pix Px(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }

// The text in what identifies the case on failure, because the reported line is in this helper and
// not in its caller.
void ExpectColour(const Pix& got, double a, double r, double g, double b, const char* what) {
  EXPECT_NEAR(double(got.alpha) / kWhite, a, kStep) << what;
  EXPECT_NEAR(double(got.red) / kWhite, r, kStep) << what;
  EXPECT_NEAR(double(got.green) / kWhite, g, kStep) << what;
  EXPECT_NEAR(double(got.blue) / kWhite, b, kStep) << what;
}
}  // namespace

TEST(InterpolateColor, EdgeCaseTable) {
  struct Case {
    const char* what;
    ColorSpace space;
    float t;
    Pix a, b;
    double want[4];
  } cases[] = {
      {"rgb half", kColorSpaceRGB, 0.5f, Px(1, 1, 0, 0), Px(0, 0, 0, 1), {0.5, 0.5, 0, 0.5}},
      {"hls red to blue through magenta", kColorSpaceHLS, 0.5f, Px(1, 1, 0, 0), Px(1, 0, 0, 1), {1, 1, 0, 1}},
      {"hls grey stays grey", kColorSpaceHLS, 0.3f, Px(1, 0.2, 0.2, 0.2), Px(1, 0.6, 0.6, 0.6), {1, 0.32, 0.32, 0.32}},
      {"hsv red to green is yellow", kColorSpaceHSV, 0.5f, Px(1, 1, 0, 0), Px(1, 0, 1, 0), {1, 1, 1, 0}},
      {"hsv black to white", kColorSpaceHSV, 0.5f, Px(1, 0, 0, 0), Px(1, 1, 1, 1), {1, 0.5, 0.5, 0.5}},
      {"hsv ends", kColorSpaceHSV, 0.0f, Px(1, 0.2, 0.4, 0.8), Px(1, 1, 1, 1), {1, 0.2, 0.4, 0.8}},
      {"hls ends", kColorSpaceHLS, 1.0f, Px(1, 1, 1, 1), Px(1, 0.2, 0.4, 0.8), {1, 0.2, 0.4, 0.8}},
  };
  for (const Case& c : cases)
    ExpectColour(InterpolateColor(c.t, c.a, c.b, c.space), c.want[0], c.want[1], c.want[2], c.want[3], c.what);
}

TEST(FastDivision, ParametersAndGuards) {
  unsigned m = 0, rem = 0;
  bool fits = true;
  // The multiplier is 2^16 / 3 rounded down, 21845.
  ComputeFastDivisonParameters(3, 255, 16, m, rem, fits);
  EXPECT_EQ(m, 21845u);
  EXPECT_EQ(rem, 255u);
  EXPECT_TRUE(fits);
  ComputeFastDivisonParameters(3, 65536, 16, m, rem, fits);
  EXPECT_FALSE(fits);  // 65536 > 2^16 - 1
  // Set back to true, since the call before left it false and the check for a zero divisor would
  // otherwise pass without the function writing anything.
  fits = true;
  ComputeFastDivisonParameters(0, 255, 16, m, rem, fits);
  EXPECT_FALSE(fits);
}

TEST(LevelsGammaLookup, IdentityAndGammaFloor) {
  std::vector<float> f(256);
#if defined(KRV_BUILD_FLOAT)
  MakeLevelsGammaLookup(1.0f, 0.0f, 1.0f, f.data(), 256, 1.0f);
  EXPECT_EQ(f[0], 0.0f);
  EXPECT_EQ(f[255], 1.0f);
  for (int i = 1; i < 255; ++i) EXPECT_NEAR(f[size_t(i)], i / 255.0, 1e-6);
  std::vector<float> g(256);
  MakeLevelsGammaLookup(0.0f, 0.0f, 1.0f, g.data(), 256, 1.0f);  // exponent 1 / 0.01
  // The expected value is about 1e-30, so mid-grey has to come out as practically zero.
  EXPECT_NEAR(g[128], std::pow(128.0 / 255.0, 100.0), 1e-9);
#else
  std::vector<int> t(256);
  MakeLevelsGammaLookup(1.0f, 0.0f, 1.0f, t.data(), 256, 255.0f);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[size_t(i)], i);
  // The input range 0.25 to 0.75 covers 63.75 to 191.25 on the 0..255 index, so entry 63 lies
  // below it and gives 0. Gamma 2 is a square root: entry 127 is 63.25 / 127.5 = 0.496 of the way,
  // its root is 0.704, and the output is 704 of 1000.
  MakeLevelsGammaLookup(2.0f, 0.25f, 0.75f, t.data(), 256, 1000.0f);
  EXPECT_EQ(t[63], 0);
  EXPECT_EQ(t[191], 1000);
  EXPECT_EQ(t[127], int(std::round(1000.0 / 255.0 * double(float(std::sqrt((127.0 - 63.75) / 127.5) * 255.0)))));
#endif
}

// The steps share out, and each expectation builds on what earlier calls left there, so their
// order matters. For example, the fill covers three pixels and leaves out[3] from the transparent
// copy, whose colour the set alpha check then reads.
TEST(RowRoutines, Table) {
  Pix row[4] = {Px(0.5, 0.2, 0.4, 0.6), Px(1, 1, 1, 1), Px(0, 0.3, 0.3, 0.3), Px(0.25, 0, 0.5, 1)};
  Pix out[4];
  // A zero or negative count is accepted and gives back the start of the destination.
  EXPECT_EQ(CopyPixels(row, out, 0), out);
  EXPECT_EQ(CopyPixels(row, out, -2), out);
  EXPECT_EQ(CopyPixels(static_cast<const Pix*>(row), out, 4), out);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SamePixel(out[i], row[i]));
  BlackenPixels(out, row, 4);
  ExpectColour(out[0], 0.5, 0, 0, 0, "blacken");
  CopyPixelsTransparent(row, out, 4);
  ExpectColour(out[3], 0, 0, 0.5, 1, "transparent copy");
  FillPixels(out, row[1], 3);
  ExpectColour(out[2], 1, 1, 1, 1, "fill");
  // Returns the position after the last pixel written, as MaskPixels does, while CopyPixels
  // returns the start.
  EXPECT_EQ(MakeTransparent(out, 2), out + 2);
  ExpectColour(out[1], 0, 1, 1, 1, "make transparent");
  SetAlpha(out, BuildTraits::kWhite, 4);
  ExpectColour(out[3], 1, 0, 0.5, 1, "set alpha");
  Pix mask[4] = {Px(0.5, 0, 0, 0), Px(0.5, 0, 0, 0), Px(0.5, 0, 0, 0), Px(0.5, 0, 0, 0)};
  EXPECT_EQ(MaskPixels(mask, out, 4), out + 4);
  ExpectColour(out[0], 0.5, 1, 1, 1, "mask");
#if defined(KRV_BUILD_FLOAT)
  float light[2] = {0.5f, 2.0f};
  DarkenPixels(row, out, 1, 0.5f);
  ExpectColour(out[0], 0.5, 0.1, 0.2, 0.3, "darken");
#else
  uint32_t light[2] = {128, 512};  // 256ths, at most 256
  DarkenPixels(row, out, 1, 128);
  // The product is cut off and not rounded: at 8 bits red 51 gives 51 * 128 / 256 = 25.5, stored
  // as 25.
  EXPECT_EQ(out[0].red, BuildTraits::Channel((uint32_t(row[0].red) * 128) >> 8));
  EXPECT_EQ(out[0].alpha, row[0].alpha);
#endif
  Pix lit[2] = {Px(1, 0, 0, 0), Px(0.5, 0, 0, 0)};
  // Light multiplies the alpha already there. The second pixel has 0.5 and a factor of two: the
  // float build reaches 1.0, while the integer builds cap the factor at 256, which is one, and
  // stay at 0.5.
  SetAlphaFromLight(lit, light, 2);
  ExpectColour(lit[0], 0.5, 0, 0, 0, "light");
  ExpectColour(lit[1], BuildTraits::kIsInteger ? 0.5 : 1.0, 0, 0, 0, "light capped in the integer builds");
}

TEST(RowRoutines, ScaleArray) {
#if defined(KRV_BUILD_FLOAT)
  float p[3] = {1, 2, 3}, q[3] = {0.5f, 2, -1};
  ScaleArray(p, q, 3, 8);
  EXPECT_EQ(p[0], 0.5f);
  EXPECT_EQ(p[2], -3.0f);
#else
  // Integer products are shifted down by the last argument, so with 8 a factor of 256 is one: 256
  // * 128 / 256 = 128. Negative values keep their sign. The float branch passes the same 8 but
  // expects the plain product.
  int p[3] = {256, 512, -256}, q[3] = {128, 256, 256};
  ScaleArray(p, q, 3, 8);
  EXPECT_EQ(p[0], 128);
  EXPECT_EQ(p[1], 512);
  EXPECT_EQ(p[2], -256);
#endif
}
