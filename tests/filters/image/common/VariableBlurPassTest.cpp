// The variable blur passes' shared pieces: the plans, the stop between passes, the kept-alpha
// finish and the matte in the build's arithmetic, and radii that must not reach the lookup.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "filters/image/common/VariableBlurPlan.h"
#include "filters/image/common/VariableBlurRow.h"
#include "pixelops/varblur/VariablePWBlur.h"

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kWhite = double(kBuildWhiteLevel);

TEST(VariableBlurPlan, PlansAreTheirPasses) {
  struct Want {
    VariableBlurPlan plan;
    std::vector<float> scales;
    bool tent;
  };
  const Want wants[] = {{VariableBlurPlan::kOneBox, {1.0f}, false},
                        {VariableBlurPlan::kOneTent, {1.0f}, true},
                        {VariableBlurPlan::kTwoBoxes, {1.15f, 0.85f}, false},
                        {VariableBlurPlan::kThreeBoxes, {1.15f, 0.85f, 1.0f}, false}};
  for (const Want& w : wants) {
    const auto steps = VariableBlurSteps(w.plan);
    ASSERT_EQ(steps.size(), w.scales.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].scale, w.scales[i]);
      EXPECT_EQ(steps[i].tent, w.tent);
      EXPECT_EQ(steps[i].last, i + 1 == steps.size());  // only the last writes the matte
    }
  }
}

// The host is asked between passes only; a stop there ends the plan with the passes done.
TEST(VariableBlurPlan, StopBetweenPassesKeepsThePassesDone) {
  for (int stopAt : {0, 1, 2, 99}) {
    multipasstest::TapHost host;
    host.stopFrom = stopAt;
    std::vector<bool> firsts;
    const bool done = RunVariableBlurPlan(&host, VariableBlurPlan::kThreeBoxes, [&](const VariableBlurStep&, bool first) {
      firsts.push_back(first);
      return true;
    });
    const size_t ran = std::min<size_t>(size_t(stopAt) + 1, 3);
    EXPECT_EQ(firsts.size(), ran) << stopAt;
    EXPECT_EQ(done, ran == 3 && stopAt >= 2);
    for (size_t i = 0; i < firsts.size(); ++i) EXPECT_EQ(firsts[i], i == 0);
  }
  // A pass that was stopped ends the plan too.
  int runs = 0;
  EXPECT_FALSE(RunVariableBlurPlan(nullptr, VariableBlurPlan::kTwoBoxes, [&](const VariableBlurStep&, bool) {
    ++runs;
    return false;
  }));
  EXPECT_EQ(runs, 1);
}

Channel LevelOf(double v) {
  if constexpr (kInteger) return Channel(std::lround(v * kWhite));
  else return Channel(v);
}

// c A_b limited to A_s, divided by A_s: the reference in exact rationals, the build within its
// own rounding.
TEST(VariableBlurRow, KeptAlphaFinishLimitsAndDivides) {
  const double cases[][3] = {{0.5, 1.0, 1.0}, {0.8, 0.5, 0.25}, {1.0, 1.0, 0.5}, {0.3, 0.6, 0.9},
                             {0.9, 0.2, 0.1}, {0.0, 0.7, 0.7}, {1.0, 1.0, 1.0 / kWhite}};
  for (const auto& c : cases) {
    const double colour = c[0], blurredAlpha = c[1], sourceAlpha = c[2];
    const Pix blurred{LevelOf(blurredAlpha), LevelOf(colour), LevelOf(colour * 0.5), LevelOf(0)};
    const Pix got = KeepSourceAlpha(blurred, LevelOf(sourceAlpha));
    const double qa = double(blurred.alpha) / kWhite, qs = double(LevelOf(sourceAlpha)) / kWhite;
    const double want = std::min(double(blurred.red) / kWhite * qa, qs) / qs;
    EXPECT_EQ(got.alpha, LevelOf(sourceAlpha));
    // The integer builds round the premultiply and truncate the division.
    const double tolerance = kInteger ? (1.0 + 1.0 / qs) / kWhite : 1e-6;
    EXPECT_NEAR(double(got.red) / kWhite, want, tolerance) << colour << " " << blurredAlpha << " " << sourceAlpha;
    EXPECT_LE(double(got.red), kWhite);
  }
  // No coverage, no pixel.
  const Pix none = KeepSourceAlpha(Pix{LevelOf(1), LevelOf(1), LevelOf(1), LevelOf(1)}, Channel(0));
  EXPECT_EQ(none.alpha, Channel(0));
  EXPECT_EQ(none.red, Channel(0));
  if constexpr (!kInteger) {
    const Pix tiny = KeepSourceAlpha(Pix{1, 1, 1, 1}, FLT_MIN / 2);
    EXPECT_EQ(tiny.red, 0.0f);
    EXPECT_EQ(tiny.alpha, 0.0f);
  }
}

// 16-bit: the source alpha 1 makes 2^31 / A_s reach 2^31; the result stays the limited colour.
TEST(VariableBlurRow, SixteenBitDivisionReachesTwoToThe31) {
  if constexpr (kBuildWhiteLevel != 32768) GTEST_SKIP() << "16-bit arithmetic";
  const Channel white = Channel(kBuildWhiteLevel);
  const Pix got = KeepSourceAlpha(Pix{white, white, white, Channel(0)}, Channel(1));
  EXPECT_EQ(got.red, white);
  EXPECT_EQ(got.blue, 0);
}

TEST(VariableBlurRow, MatteAndKeyScaleAlphaWithinRange) {
  for (double m : {0.0, 0.25, 0.5, 1.0, 1.5, -0.5}) {
    Pix p{LevelOf(0.8), LevelOf(0.3), LevelOf(0.3), LevelOf(0.3)};
    Pix k = p;
    ApplyVariableBlurMatte(p, float(m), VariableBlurMatte::kMatte);
    ApplyVariableBlurMatte(k, float(m), VariableBlurMatte::kKey);
    const double a = double(LevelOf(0.8)) / kWhite;
    const double tolerance = kInteger ? 0.5 / kWhite + 1e-9 : 1e-6;
    EXPECT_NEAR(double(p.alpha) / kWhite, std::clamp(a * m, 0.0, 1.0), tolerance) << m;
    EXPECT_NEAR(double(k.alpha) / kWhite, std::clamp(a * (1 - m), 0.0, 1.0), tolerance) << m;
    EXPECT_EQ(p.red, LevelOf(0.3));
  }
}

// Radii that are not finite or not above 0.001 copy the pixel, and the matte reads them as 0;
// radii beyond the prepared maximum are held to it.
TEST(VariableBlurRow, UnusableRadiiCopyThePixel) {
  PixWorld source(8, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x)
      source.Line(y).pixels[x] = Pix{LevelOf(1), LevelOf(x / 8.0), LevelOf(y / 3.0), LevelOf(0.5)};
  const auto blur = MakeVariableBlur(source, false, 2.0f, 2.0f, 0);
  VariableBlurRowSettings s;
  s.blur = blur.get();
  s.limitX = s.limitY = 2.0f;
  s.inverseMax = 0.5f;
  s.matte = VariableBlurMatte::kMatte;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float radii[8] = {nan, inf, -inf, -1.0f, 0.001f, 1e30f, 2.0f, 0.0f};
  std::vector<Pix> out(8);
  VariableBlurRow(s, 1, 8, radii, source.Line(1).pixels, out.data());
  for (int x : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(out[size_t(x)].red, source.Line(1).pixels[x].red) << x;
  for (int x : {0, 1, 2, 3, 7}) EXPECT_EQ(out[size_t(x)].alpha, Channel(0)) << x;  // matte weight 0
  EXPECT_NEAR(double(out[4].alpha) / kWhite, 0.0005, kInteger ? 0.5 / kWhite : 1e-7);
  // 1e30 is held to the limit: the same as the radius 2 beside it.
  const PixFloat a = blur->getBlurPrecise(5, 1, 2.0f, 2.0f), b = blur->getBlurPrecise(6, 1, 2.0f, 2.0f);
  EXPECT_NEAR(double(out[5].red) / kWhite, a.red, kInteger ? 0.51 / kWhite : 1e-6);
  EXPECT_NEAR(double(out[6].red) / kWhite, b.red, kInteger ? 0.51 / kWhite : 1e-6);
  EXPECT_EQ(out[5].alpha, LevelOf(1));
}

}  // namespace
