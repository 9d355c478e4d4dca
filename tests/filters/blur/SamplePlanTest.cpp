// The multi-pass sample plan: wanted counts to passes of 3, 4 and 5 taps, the reduction of
// large counts, the per-pass gain and the ping-pong with its final copy.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "filters/blur/common/SamplePlan.h"

namespace {

using blurfamily::PlanSamplePasses;
using blurfamily::SamplePlan;

// The tap counts of the passes in the order they run.
std::vector<int> PassOrder(const SamplePlan& plan) {
  std::vector<int> order;
  blurfamily::RunSamplePlan(plan, std::array<float, 1>{1.0f}, PixWorld(1, 1), PixWorld(1, 1),
                            [&](const PixWorld&, const PixWorld&, int n, const std::array<float, 1>&) { order.push_back(n); });
  return order;
}

TEST(SamplePlan, WantedCountsGiveTheTablesPassesInKindOrder) {
  struct Case {
    int32_t wanted;
    int reductions;
    std::vector<int> passes;
    double taps;
  };
  const Case cases[] = {
      {0, 0, {3}, 3},
      {1, 0, {3}, 3},
      {2, 0, {3}, 3},
      {3, 0, {3}, 3},
      {-5, 0, {3}, 3},
      {4, 0, {5}, 5},
      {13, 0, {3, 5}, 15},
      {14, 0, {3, 5}, 15},
      {104, 0, {3, 3, 3, 4}, 108},
      {105, 0, {3, 3, 3, 4}, 108},
      {106, 0, {3, 3, 3, 4}, 108},
      {107, 0, {3, 3, 3, 4}, 108},
      {108, 1, {3, 3, 3, 4}, 108},  // 27 after one step
      {431, 1, {3, 3, 3, 4, 4}, 432},  // 107 after one step
      {432, 2, {3, 3, 3, 4, 4}, 432},  // 108, then 27
      {1000, 2, {4, 4, 4, 4, 4}, 1024},  // 250, then 62
      {100, 0, {4, 5, 5}, 100},  // the 4-tap pass before the 5-tap ones
      {2662, 3, {3, 3, 4, 4, 4, 5}, 2880},  // 665, 166, 41
  };
  for (const Case& c : cases) {
    const SamplePlan plan = PlanSamplePasses(c.wanted);
    EXPECT_EQ(plan.reductions, c.reductions) << c.wanted;
    EXPECT_EQ(PassOrder(plan), c.passes) << c.wanted;
    EXPECT_EQ(plan.Taps(), c.taps) << c.wanted;
    EXPECT_EQ(plan.passes[3], 0) << c.wanted;  // the 2-tap kind never holds a pass
  }
}

TEST(SamplePlan, EveryTableRowBoundaryGivesItsProduct) {
  // The highest count of each row and the product of its passes; the next count starts the next row.
  const std::array<std::array<int, 2>, 16> rows = {{{3, 3}, {6, 5}, {9, 9}, {12, 12}, {14, 15}, {17, 16}, {22, 20},
                                                    {30, 27}, {39, 36}, {45, 45}, {55, 48}, {68, 64}, {77, 75},
                                                    {89, 81}, {103, 100}, {107, 108}}};
  int32_t first = 0;
  for (const auto& [upTo, product] : rows) {
    for (int32_t n : {first, upTo}) EXPECT_EQ(PlanSamplePasses(n).Taps(), double(product)) << n;
    first = upTo + 1;
  }
}

TEST(SamplePlan, CountsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(blurfamily::SaturatingCount(std::numeric_limits<double>::infinity()), INT32_MAX);
  EXPECT_EQ(blurfamily::SaturatingCount(-std::numeric_limits<double>::infinity()), INT32_MIN);
  EXPECT_EQ(blurfamily::SaturatingCount(1e12), INT32_MAX);
  EXPECT_EQ(blurfamily::SaturatingCount(std::nan("")), 0);
  EXPECT_EQ(blurfamily::SaturatingCount(2662.9), 2662);
  EXPECT_EQ(blurfamily::SaturatingCount(-3.9), -3);
  // The largest count: 13 quarterings to 31, then two 3-tap and one 4-tap pass.
  const SamplePlan plan = PlanSamplePasses(INT32_MAX);
  EXPECT_EQ(plan.reductions, 13);
  EXPECT_EQ(plan.reduced, 31);
  EXPECT_EQ(plan.passes, (std::array<int, 4>{2, 14, 0, 0}));
}

TEST(SamplePlan, PerPassGainsMultiplyToTheOverallGain) {
  for (float overall : {1.0f, 0.5f, 4.0f, 200.0f}) {
    for (int passes : {1, 2, 5, 16}) {
      const float g = blurfamily::PerPassGain(overall, passes);
      EXPECT_NEAR(std::pow(double(g), passes), overall, 1e-5 * overall) << overall << " " << passes;
    }
  }
  EXPECT_EQ(blurfamily::PerPassGain(1.0f, 4), 1.0f);
  // No gain, or one that is not finite: every pass gives nothing, never NaN.
  const float inf = std::numeric_limits<float>::infinity();
  for (float none : {0.0f, -1.0f, std::nanf(""), inf, -inf}) EXPECT_EQ(blurfamily::PerPassGain(none, 3), 0.0f);
  // The largest finite gain still has its passes.
  EXPECT_GT(blurfamily::PerPassGain(std::numeric_limits<float>::max(), 3), 1.0f);
}

// Each pass writes its pass number into the image it writes, so the final content says which
// pass wrote it and whether the copy ran.
float RunNumbered(int32_t wanted, const PixWorld& source, const PixWorld& dest, bool& copied, std::vector<float>& steps) {
  int pass = 0;
  copied = blurfamily::RunSamplePlan(PlanSamplePasses(wanted), std::array<float, 2>{60.0f, -6.0f}, source, dest,
                                     [&](const PixWorld& read, const PixWorld& write, int, const std::array<float, 2>& s) {
                                       EXPECT_NE(&read, &write);
                                       EXPECT_FLOAT_EQ(s[1], -s[0] / 10.0f);
                                       steps.push_back(s[0]);
                                       ++pass;
                                       write.Line(0).pixels[0].red = BuildTraits::Channel(pass);
                                     });
  return float(dest.Line(0).pixels[0].red);
}

TEST(SamplePlan, OddPlansEndInTheDestinationEvenOnesWithOneCopy) {
  for (int32_t wanted : {3, 13, 100, 107, 1000}) {
    const PixWorld source(1, 1), dest(1, 1);
    bool copied = false;
    std::vector<float> steps;
    const float last = RunNumbered(wanted, source, dest, copied, steps);
    const int passes = PlanSamplePasses(wanted).PassTotal();
    EXPECT_EQ(copied, passes % 2 == 0) << wanted;
    EXPECT_EQ(last, float(passes)) << wanted;
    // With an even count the source handed in holds the result as well.
    if (passes % 2 == 0) {
      EXPECT_EQ(float(source.Line(0).pixels[0].red), float(passes)) << wanted;
    }
    // Each step is the one before divided by the pass's tap count, the first the extent's.
    const std::vector<int> order = PassOrder(PlanSamplePasses(wanted));
    double expected = 60.0;
    for (size_t i = 0; i < steps.size(); ++i) {
      expected /= order[i];
      EXPECT_NEAR(steps[i], expected, 1e-6 * expected) << wanted << " pass " << i;
    }
  }
}

}  // namespace
