// The over and under blends of the drops and flakes, in this build's pixels, as one table of
// weights and destination alphas at 0, at full and between, against the blends written out in
// double with each build's rounding; and the matte's accumulation.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/particle/WeatherReference.h"
#include "filters/particle/common/WeatherBlend.h"

namespace {

using namespace weathertest;

constexpr double F = kInteger ? kWhite : 1.0;

TEST(WeatherBlend, OverAndUnderCases) {
  const double weights[] = {0, 1, 0.3, 0.75};  // of F
  const double alphas[] = {0, 1, 0.4, 0.9};
  const Px colour{F, 0.8 * F, 0.1 * F, 0.5 * F};
  for (bool over : {true, false}) {
    for (double w : weights) {
      for (double a0 : alphas) {
        SCOPED_TRACE(testing::Message() << (over ? "over " : "under ") << w << " on " << a0);
        const double u = kInteger ? std::round(w * F) : w;
        Pix p = ToPix({a0, 0.2, 0.6, 0.9});
        const Pix c = ToPix({1, 0.8, 0.1, 0.5});
        Px want = Scaled(p);
        Px col = Scaled(c);
        col.a = colour.a;
        if (over) {
          Over(want, u, col, F);
          if constexpr (kInteger) weatherblend::Over(p, int32_t(u), c);
          else weatherblend::Over(p, float(u), c);
        } else {
          Under(want, u, col, F);
          if constexpr (kInteger) weatherblend::Under(p, int32_t(u), c);
          else weatherblend::Under(p, float(u), c);
        }
        const Px got = Scaled(p);
        const double tol = kInteger ? 0.0 : 1e-6;
        EXPECT_NEAR(got.a, want.a, tol);
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
      }
    }
  }
}

TEST(WeatherBlend, TheMatteAccumulates) {
  for (double k : {0.0, 0.25, 1.0}) {
    for (double a0 : {0.0, 0.5, 1.0}) {
      Pix p = ToPix({a0, 0.1, 0.2, 0.3});
      const Pix before = p;
      weatherblend::AlphaOnly(p, float(k));
      EXPECT_NEAR(double(p.alpha) / F, 1 - (1 - k) * (1 - double(before.alpha) / F), kInteger ? 1.0 / 255 : 1e-6);
      EXPECT_EQ(p.red, before.red);
    }
  }
}

}  // namespace
