// The effect dissolves' timing against a direct evaluation and the published values, the
// strengths, the apply-mix ramp and the limits on damaged values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/transition/common/EffectDissolveTiming.h"

using namespace effectdissolve;

namespace {

// The ramp written out: the shift moves the start where the source is touched and the end
// where the reveal is, the delay's sign says which progress waits.
Progress Direct(double p, unsigned mode, double delay) {
  const double s = std::min(std::fabs(delay / 100.0) * 0.4999, 0.4999);
  const bool source = mode == 0 || mode == 1 || mode == 3, reveal = mode == 0 || mode == 2 || mode == 3;
  const double start = source ? s : 0.0, end = reveal ? s : 0.0;
  const double ramp = std::clamp((p - start) / (1.0 - start - end), 0.0, 1.0);
  if (delay < 0) return {float(ramp), float(p)};
  if (delay > 0) return {float(p), float(ramp)};
  return {float(p), float(p)};
}

TEST(EffectDissolveTiming, FollowsTheDirectFormulaOverModesAndDelays) {
  for (unsigned mode = 0; mode <= 4; ++mode)
    for (double delay : {-100.0, -50.0, -3.0, 0.0, 7.5, 50.0, 100.0})
      for (double p = 0.0; p <= 1.0; p += 1.0 / 64) {
        const Progress got = TimeProgress(float(p), mode, float(delay));
        const Progress want = Direct(p, mode, delay);
        EXPECT_NEAR(got.dissolve, want.dissolve, 2e-6) << mode << " " << delay << " " << p;
        EXPECT_NEAR(got.filter, want.filter, 2e-6) << mode << " " << delay << " " << p;
      }
}

TEST(EffectDissolveTiming, ThePublishedExamples) {
  // "Source and Reveal" at +50: the effect ramps over 0.24995..0.75005.
  EXPECT_NEAR(TimeProgress(0.25f, kOnSourceAndReveal, 50).filter, 0.0001, 5e-6);
  EXPECT_NEAR(TimeProgress(0.5f, kOnSourceAndReveal, 50).filter, 0.5, 1e-6);
  EXPECT_NEAR(TimeProgress(0.75f, kOnSourceAndReveal, 50).filter, 0.9999, 5e-6);
  EXPECT_EQ(TimeProgress(0.25f, kOnSourceAndReveal, 50).dissolve, 0.25f);
  // At -50 the roles swap.
  EXPECT_NEAR(TimeProgress(0.25f, kOnSourceAndReveal, -50).dissolve, 0.0001, 5e-6);
  EXPECT_EQ(TimeProgress(0.25f, kOnSourceAndReveal, -50).filter, 0.25f);
  // Only the start moves when only the source is touched.
  EXPECT_NEAR(TimeProgress(0.5f, kOnSource, 50).filter, 0.3334, 5e-5);
  // "Off" ignores the delay.
  for (float delay : {-100.0f, 40.0f, 100.0f}) {
    EXPECT_EQ(TimeProgress(0.3f, kOff, delay).filter, 0.3f);
    EXPECT_EQ(TimeProgress(0.3f, kOff, delay).dissolve, 0.3f);
  }
  // +100 squeezes the effect's ramp into 0.4999..0.5001 while the dissolve runs evenly.
  EXPECT_EQ(TimeProgress(0.4999f, kOnSourceAndReveal, 100).filter, 0.0f);
  EXPECT_NEAR(TimeProgress(0.5001f, kOnSourceAndReveal, 100).filter, 1.0, 1e-3);
  EXPECT_NEAR(TimeProgress(0.5f, kOnSourceAndReveal, 100).filter, 0.5, 1e-3);
  EXPECT_EQ(TimeProgress(0.3f, kOnSourceAndReveal, 100).dissolve, 0.3f);
  EXPECT_EQ(TimeProgress(0.3f, kOnSourceAndReveal, -100).dissolve, 0.0f);
  EXPECT_EQ(TimeProgress(0.7f, kOnSourceAndReveal, -100).dissolve, 1.0f);
}

TEST(EffectDissolveTiming, StrengthsAndTheRamp) {
  EXPECT_EQ(SourceStrength(0.25f, StrengthScale::kDoubled), 0.5f);
  EXPECT_EQ(RevealStrength(0.25f, StrengthScale::kDoubled), 1.5f);
  EXPECT_EQ(SourceStrength(0.25f, StrengthScale::kLinear), 0.25f);
  EXPECT_EQ(RevealStrength(0.25f, StrengthScale::kLinear), 0.75f);
  // Not clamped: the layers end and start at twice the set amount.
  EXPECT_EQ(SourceStrength(1.0f, StrengthScale::kDoubled), 2.0f);
  EXPECT_EQ(RevealStrength(0.0f, StrengthScale::kDoubled), 2.0f);
  EXPECT_EQ(DissolveStrength(0.25f), 0.5f);
  EXPECT_EQ(DissolveStrength(0.5f), 1.0f);
  EXPECT_EQ(DissolveStrength(0.75f), 0.5f);
  EXPECT_EQ(DissolveStrength(1.0f), 0.0f);
  EXPECT_EQ(ApplyMixRamp(0.05f), 0.0f);
  EXPECT_NEAR(ApplyMixRamp(0.25f), 0.4444, 1e-4);
  EXPECT_EQ(ApplyMixRamp(0.5f), 1.0f);
  EXPECT_EQ(ApplyMixRamp(2.0f), 1.0f);
}

TEST(EffectDissolveTiming, DamagedValuesAreLimitedAndNotANumberReadsTheDefault) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Settled(std::nanf(""), -100, 100, 0), 0.0f);
  EXPECT_EQ(Settled(std::nanf(""), 0, 100, 50), 50.0f);
  EXPECT_EQ(Settled(inf, 0, 100, 50), 100.0f);
  EXPECT_EQ(Settled(-inf, 0, 100, 50), 0.0f);
  EXPECT_EQ(Settled(32767, -100, 100, 0), 100.0f);
  EXPECT_EQ(Settled(-32767, -100, 100, 0), -100.0f);
  EXPECT_EQ(Settled(37.25f, 0, 100, 50), 37.25f);
  // Whatever a project holds, the ramp's divisor stays positive: no infinity, no NaN.
  for (float delay : {-32767.0f, -100.02f, 100.02f, 32767.0f}) {
    const Progress t = TimeProgress(0.3f, kOnSourceAndReveal, Settled(delay, -100, 100, 0));
    EXPECT_TRUE(t.dissolve >= 0.0f && t.dissolve <= 1.0f) << delay;
    EXPECT_TRUE(t.filter >= 0.0f && t.filter <= 1.0f) << delay;
  }
}

}  // namespace
