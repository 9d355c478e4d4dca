/*
 * Turns a wanted tap count into a few small passes and shares a gain among them.
 * DirectionalBlurRenderer::Render saturates its quotient to a count, plans from it, then takes the
 * gain's root over the plan's pass total.
 */
#include "filters/blur/common/SamplePlan.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace blurfamily {

namespace {

constexpr int32_t kLargestTableCount = 107;

// The plans of reduced counts up to 107: the highest count of each row, then the number of 3-,
// 4- and 5-tap passes.
struct PlanRow {
  int32_t upTo;
  uint8_t threes, fours, fives;
};
constexpr PlanRow kPlanRows[] = {
    {3, 1, 0, 0},   {6, 0, 0, 1},   {9, 2, 0, 0},   {12, 1, 1, 0},  {14, 1, 0, 1},  {17, 0, 2, 0},
    {22, 0, 1, 1},  {30, 3, 0, 0},  {39, 2, 1, 0},  {45, 2, 0, 1},  {55, 1, 2, 0},  {68, 0, 3, 0},
    {77, 1, 0, 2},  {89, 4, 0, 0},  {103, 0, 1, 2}, {107, 3, 1, 0},
};

}  // namespace

double SamplePlan::Taps() const {
  double taps = 1.0;
  for (size_t kind = 0; kind < kPassKinds.size(); ++kind) taps *= std::pow(double(kPassKinds[kind]), passes[kind]);
  return taps;
}

SamplePlan PlanSamplePasses(int32_t wanted) {
  SamplePlan plan;
  // Each quartering is repaid by one more 4-tap pass: 400 becomes 100, whose row {0, 1, 2} ends as
  // two 4-tap and two 5-tap passes, 400 taps again.
  while (wanted > kLargestTableCount) {
    wanted >>= 2;
    ++plan.reductions;
  }
  plan.reduced = wanted;
  for (const PlanRow& row : kPlanRows) {
    if (wanted <= row.upTo) {
      plan.passes = {row.threes, row.fours + plan.reductions, row.fives, 0};
      break;
    }
  }
  return plan;
}

int32_t SaturatingCount(double quotient) {
  // NaN would fail both comparisons below and reach the cast, which is undefined for it.
  if (std::isnan(quotient)) return 0;
  if (quotient >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (quotient <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(quotient);
}

float PerPassGain(float overall, int passes) {
  if (!(overall > 0.0f) || overall == std::numeric_limits<float>::infinity() || passes <= 0) return 0.0f;
  const float reciprocal = 1.0f / float(passes);
  // The root is taken through the logarithm: 16 over 4 passes gives 2 each.
  return std::exp(std::log(overall) * reciprocal);
}

}  // namespace blurfamily
