#include <gtest/gtest.h>

#include "../blend/BlendTestSupport.h"
#include "pixelops/boost/Boost.h"
#include "pixelops/small/FrameBlend.h"

namespace {

using namespace BlendTest;

double Frac(double v) { return v / double(BuildTraits::kWhiteLevel); }
// The float tables hold 8193 steps.
double Tol() { return kFloatBuild ? 1.0 / 8192 : 1.0 / 255; }

TEST(FrameBlendTest, WeightsByTableAlphas) {
  AlphaLookupTable full;
  full.Fill(256);
  struct Case {
    double a1, a2, wantAlpha, wantRed;
  } const cases[] = {
      {0.6, 0.6, 1.0, 0.5},   // alphas summed and limited; the average colour
      {0.0, 0.0, 0.0, 0.8},   // both clear: the second pixel's colour, alpha 0
      {0.25, 0.0, 0.25, 0.2}, // second clear: the first pixel
      {0.2, 0.6, 0.8, 0.2 * 0.25 + 0.8 * 0.75},
  };
  for (const Case& c : cases) {
    Pix first = Make(c.a1, 0.2, 0.2, 0.2), second = Make(c.a2, 0.8, 0.8, 0.8);
    Pix out;
    CompositeFrameBlendPixels(&first, &second, &out, 1, full, full);
    EXPECT_NEAR(Frac(out.alpha), c.wantAlpha, Tol()) << c.a1 << " " << c.a2;
    EXPECT_NEAR(Frac(out.red), c.wantRed, Tol()) << c.a1 << " " << c.a2;
    // In place over the first line gives the same.
    CompositeFrameBlendPixels(&first, &second, &first, 1, full, full);
    EXPECT_TRUE(Same(first, out));
  }
}

TEST(FrameBlendTest, OpaqueBlendWeightZeroCopiesTheSecondOpaque) {
  Pix first[2] = {Make(0.3, 0.1, 0.2, 0.3), Make(0.3, 0.1, 0.2, 0.3)};
  Pix second[2] = {Make(0.5, 0.9, 0.8, 0.7), Make(0, 0.4, 0.5, 0.6)};
  Pix out[2];
  CompositeFrameBlendOpaquePixels(first, second, out, 2, 0);
  EXPECT_TRUE(Same(out[0], Make(1, 0.9, 0.8, 0.7)));
  EXPECT_TRUE(Same(out[1], Make(1, 0.4, 0.5, 0.6)));
  const uint32_t full = kFloatBuild ? 1 : (k8BitBuild ? 256 : 32768);
  CompositeFrameBlendOpaquePixels(first, second, out, 2, full);
  EXPECT_NEAR(Frac(out[0].red), Frac(Make(1, 0.1, 0.2, 0.3).red), 1e-6);
  EXPECT_NEAR(Frac(out[0].blue), Frac(Make(1, 0.1, 0.2, 0.3).blue), 1e-6);
}

TEST(FrameBlendTest, ChannelExponentialAndShadowSoften) {
  BoostExponential expo(kApplyBoostExpo1);
  EXPECT_EQ(expo.BoostChannelExponential(0.5f, 0.5f), 0.5f);
  // Through the 4097-entry table (the 8-bit build's table is by channel value, so the
  // channel form computes the exponentials).
  EXPECT_NEAR(expo.BoostChannelExponential(0.5f, 0.6f), k8BitBuild ? 0.60012 : 0.59997, 1e-5);
  EXPECT_EQ(ConvertShadowSoftenApplyMode(ShadowSoftenApplyMode(3)), 0);
}

}  // namespace
