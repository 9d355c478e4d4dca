// Brightness-Contrast's arithmetic in this build: every channel value against the direct
// formula, and the values the defaults and the extremes are known to give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/color/brightnesscontrast/BrightnessContrastRenderer.h"

using namespace BrightnessContrastFilterNS;

namespace {

using Channel = BuildTraits::Channel;

// One colour value through the pass with brightness b and contrast k (red, green and blue
// alike; alpha is the frame's).
Channel Through(float b, float k, Channel v) {
  BrightnessContrastParams params(nullptr, nullptr);
  params.mBrightness = b;
  params.mContrast = k;
  const BrightnessContrastPass pass(params);
  const Pix in{{Channel(0), v, v, v}};
  Pix out{};
  pass(in, out);
  EXPECT_EQ(out.red, out.green);
  EXPECT_EQ(out.red, out.blue);
  return out.red;
}

// The formula written out: c from the contrast, mid-grey moved by the brightness.
double Reference(double b, double k, double v) {
  const double c = k >= 0 ? double(100.0f / (100.1f - float(k))) : (k + 100) / 100;
  const double white = double(kBuildWhiteLevel);
  const double mid = white == 1 ? 0.5 : white == 255 ? 127.5 : 16384;
  return (v - mid) * c + mid + white * b / 100;
}

TEST(BrightnessContrastPass, FollowsTheFormulaAtEveryLevel) {
  for (float b : {-100.0f, -37.5f, 0.0f, 12.25f, 100.0f}) {
    for (float k : {-100.0f, -50.0f, -0.01f, 0.0f, 33.0f, 99.0f, 100.0f}) {
      SCOPED_TRACE(testing::Message() << "b " << b << " k " << k);
      const long steps = BuildTraits::kIsInteger ? kBuildWhiteLevel : 64;
      for (long i = 0; i <= steps; ++i) {
        const Channel v = BuildTraits::kIsInteger ? Channel(i) : Channel(float(i) / float(steps));
        const double want = Reference(b, k, double(v));
        const double got = double(Through(b, k, v));
        if constexpr (BuildTraits::kIsInteger) {
          // Truncated toward zero, then limited; single precision may fall just across a whole number.
          const double limited = std::clamp(std::trunc(want), 0.0, double(kBuildWhiteLevel));
          const bool nearWhole = std::fabs(want - std::round(want)) < 1e-3 * std::max(1.0, std::fabs(want) / 1000);
          if (nearWhole) {
            ASSERT_LE(std::fabs(got - limited), 1.0) << i;
          } else {
            ASSERT_EQ(got, limited) << i;
          }
        } else {
          ASSERT_NEAR(got, want, 1e-5 * std::max(1.0, std::fabs(want))) << i;
        }
      }
    }
  }
}

TEST(BrightnessContrastPass, KnownValues) {
#if defined(KRV_BUILD_FLOAT)
  // The defaults flatten slightly around mid-grey.
  EXPECT_FLOAT_EQ(Through(0, 0, 1.0f), 0.9995005f);
  EXPECT_FLOAT_EQ(Through(0, 0, 0.5f), 0.5f);
  EXPECT_NEAR(Through(0, 0, 0.0f), 0.0004995f, 1e-7);
  // Contrast -100 gives mid-grey moved by the brightness, everywhere.
  for (float v : {0.0f, 0.3f, 1.0f}) EXPECT_FLOAT_EQ(Through(25, -100, v), 0.75f);
  // Unclamped both ways.
  EXPECT_NEAR(Through(0, 100, 0.6f), 100.5f, 0.01f);
  EXPECT_NEAR(Through(100, 0, 0.2f), 1.2f, 0.001f);
  EXPECT_NEAR(Through(-100, 0, 0.9f), -0.1f, 0.001f);
  for (float k : {-100.0f, -20.0f, 0.0f, 60.0f, 100.0f}) EXPECT_FLOAT_EQ(Through(30, k, 0.5f), 0.8f) << k;
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(Through(0, 0, 255), 254);
  EXPECT_EQ(Through(0, 0, 128), 127);
  EXPECT_EQ(Through(0, 0, 127), 127);
  EXPECT_EQ(Through(0, 0, 0), 0);
  for (int v = 0; v <= 255; ++v) {
    EXPECT_EQ(Through(0, 100, Channel(v)), v > 127 ? 255 : 0) << v;
    EXPECT_EQ(Through(100, 0, Channel(v)), 255) << v;
    EXPECT_EQ(Through(-100, 0, Channel(v)), 0) << v;
  }
#else
  EXPECT_EQ(Through(0, 0, 32768), 32751);
  EXPECT_EQ(Through(0, 0, 0), 16);
  EXPECT_EQ(Through(0, 0, 16384), 16384);
  EXPECT_EQ(Through(100, 0, 0), 32768);
  EXPECT_EQ(Through(-100, 0, 32768), 0);
#endif
}

}  // namespace
