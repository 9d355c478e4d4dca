#include <gtest/gtest.h>

#include <cmath>

#include "../blend/BlendTestSupport.h"
#include "pixelops/boost/Boost.h"

namespace {

using namespace BlendTest;

double Frac(double v) { return v / double(BuildTraits::kWhiteLevel); }

// One channel of the blend of background b over layer t (both opaque) in a mode.
double Blend(PixelApplyMode mode, double b, double t, float amount = 256) {
  PixWorld bg(1, 1), layer(1, 1), out(1, 1);
  bg.Line(0).pixels[0] = Make(1, b, b, b);
  layer.Line(0).pixels[0] = Make(1, t, t, t);
  Boost boost(mode, amount);
  EXPECT_EQ(boost.Render(bg, layer, out), 0);
  return Frac(At(out, 0, 0).green);
}

TEST(BoostTest, TablePathValues) {
  if constexpr (kFloatBuild) {
    // At table resolution: entries int(v * 4096).
    EXPECT_NEAR(Blend(kApplyBoostExpo1, 0.5, 0.6), 0.59997, 1e-5);
    EXPECT_NEAR(Blend(kApplyBoostExpo2, 0.5, 0.6), 0.64953, 1e-5);
  } else {
    // The integer blends truncate on their own scale.
    EXPECT_NEAR(Blend(kApplyBoostExpo1, 0.5, 0.6), 0.6, 2.0 / 255);
    EXPECT_NEAR(Blend(kApplyBoostExpo2, 0.5, 0.6), 0.6496, 2.0 / 255);
  }
  const double tol = kFloatBuild ? 1e-6 : 1.0 / 255;
  EXPECT_NEAR(Blend(kApplyBoostBias, 0.2, 0.8), 0.68, tol);
  EXPECT_NEAR(Blend(kApplyBoostEqPowerPlus, 0, 1), std::sqrt(0.5), tol);
  EXPECT_NEAR(Blend(kApplyBoostEqPowerMinus, 0, 1), 1 - std::sqrt(0.5), tol);
}

TEST(BoostTest, EqualValuesStayInEveryKind) {
  for (PixelApplyMode mode :
       {kApplyBoostExpo1, kApplyBoostExpo2, kApplyBoostEqPowerPlus, kApplyBoostEqPowerMinus, kApplyBoostBias})
    for (double v : {0.0, 0.3, 1.0}) EXPECT_NEAR(Blend(mode, v, v), Frac(double(Level(v))), 1e-9) << mode;
}

TEST(BoostTest, OutsideTheTableTheExponentialIsComputed) {
  if constexpr (!kFloatBuild) GTEST_SKIP() << "float values beyond 0..1";
  const double want = std::log(std::exp(256 * 0.2 * 1.2) + std::exp(256 * 0.2 * 0.5)) / (256 * 0.2);
  EXPECT_NEAR(Blend(kApplyBoostExpo1, 0.5, 1.2), want, 1e-6);
}

TEST(BoostTest, TransparentPixelsAndAlphaScreen) {
  PixWorld bg(3, 1), layer(3, 1), out(3, 1);
  bg.Line(0).pixels[0] = Make(0.7, 0.1, 0.2, 0.3);
  layer.Line(0).pixels[0] = Make(0, 0.9, 0.9, 0.9);
  bg.Line(0).pixels[1] = Make(0, 0.1, 0.2, 0.3);
  layer.Line(0).pixels[1] = Make(0.4, 0.9, 0.8, 0.7);
  bg.Line(0).pixels[2] = Make(0.5, 0.2, 0.2, 0.2);
  layer.Line(0).pixels[2] = Make(0.5, 0.8, 0.8, 0.8);
  Boost boost(kApplyBoostBias, 256);
  boost.Render(bg, layer, out);
  EXPECT_TRUE(Same(At(out, 0, 0), Make(0.7, 0.1, 0.2, 0.3)));
  EXPECT_TRUE(Same(At(out, 1, 0), Make(0.4, 0.9, 0.8, 0.7)));
  EXPECT_NEAR(Frac(At(out, 2, 0).alpha), 0.75, 1.0 / 255);
}

TEST(BoostTest, AmountMixesBackTowardTheLayer) {
  const double tol = kFloatBuild ? 1e-6 : 1.0 / 255;
  EXPECT_NEAR(Blend(kApplyBoostBias, 0.2, 0.8, 0), Frac(double(Level(0.8))), tol);
  EXPECT_NEAR(Blend(kApplyBoostBias, 0.2, 0.8, 128), (0.68 + 0.8) / 2, tol);
}

// Images of different sizes: only the shared area is written, nothing read outside.
TEST(BoostTest, MismatchedSizesWorkOnTheOverlap) {
  PixWorld bg(6, 2), layer(3, 5), out(4, 4);
  FillWorld(bg, [](int, int) { return Make(1, 0.2, 0.2, 0.2); });
  FillWorld(layer, [](int, int) { return Make(1, 0.8, 0.8, 0.8); });
  FillWorld(out, [](int, int) { return Make(0, 0, 0, 0); });
  Boost boost(kApplyBoostBias, 256);
  EXPECT_EQ(boost.Render(bg, layer, out), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = y < 2 && x < 3;
      EXPECT_NEAR(Frac(At(out, x, y).red), inside ? 0.68 : 0.0, 1.0 / 255) << x << "," << y;
    }
}

}  // namespace
