// The slider sums from time 0 against the sums worked by hand: whole steps, the fraction of
// the step entered, times before 0, several sliders at once, and a step or scale of 0 that
// reads nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/common/SliderIntegral.h"

namespace {

using familytime::IntegrateRawSliders;
using familytime::StepClock;

// Slider 0 reads 65536 + the time, slider 1 a constant 3 × 65536; every read is recorded.
struct Reader {
  std::vector<int32_t> times;
  void operator()(int32_t time, std::span<int32_t> raw) {
    times.push_back(time);
    raw[0] = 65536 + time;
    if (raw.size() > 1) raw[1] = 3 * 65536;
  }
};

TEST(SliderIntegral, WholeStepsAndTheFractionEntered) {
  struct Case {
    int32_t now;
    double sum0, sum1;
    std::vector<int32_t> times;
  };
  const Case cases[] = {
      {0, 0, 0, {}},
      {300, 3 * 65536.0 + 0 + 100 + 200, 9 * 65536.0, {0, 100, 200}},
      {350, 3 * 65536.0 + 300 + 0.5 * (65536 + 300), 3.5 * 3 * 65536.0, {0, 100, 200, 300}},
      {-50, 0.5 * 65536, 0.5 * 3 * 65536, {0}},
      {-250, 0.5 * 65536, 0.5 * 3 * 65536, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    Reader reader;
    float sums[2] = {7, 7};
    ASSERT_TRUE(IntegrateRawSliders(StepClock{c.now, 100, 3000}, sums, reader));
    EXPECT_NEAR(sums[0], c.sum0, 1e-3);
    EXPECT_NEAR(sums[1], c.sum1, 1e-3);
    EXPECT_EQ(reader.times, c.times);
  }
}

TEST(SliderIntegral, AZeroStepOrScaleReadsNothing) {
  for (const StepClock& clock : {StepClock{3000, 0, 3000}, StepClock{3000, 100, 0}, StepClock{-5, 0, 0}}) {
    Reader reader;
    float sums[1] = {5};
    EXPECT_FALSE(IntegrateRawSliders(clock, sums, reader));
    EXPECT_EQ(sums[0], 0.0f);
    EXPECT_TRUE(reader.times.empty());
  }
}

TEST(SliderIntegral, SumsInSinglePrecision) {
  // 2^24 + 1 is lost in a float: the running sum stays single precision as the frames step.
  float sums[1];
  auto big = [](int32_t, std::span<int32_t> raw) { raw[0] = 1 << 24; };
  auto one = [](int32_t time, std::span<int32_t> raw) { raw[0] = time == 0 ? 1 << 24 : 1; };
  ASSERT_TRUE(IntegrateRawSliders(StepClock{200, 100, 3000}, sums, big));
  EXPECT_EQ(sums[0], float(1 << 25));
  ASSERT_TRUE(IntegrateRawSliders(StepClock{200, 100, 3000}, sums, one));
  EXPECT_EQ(sums[0], float(1 << 24));
}

TEST(SliderIntegral, AnEndOfItsOwnAndTheFractionAtTheWholeStep) {
  using familytime::FractionSample;
  using familytime::IntegrateRawSlidersTo;
  struct Case {
    int32_t end;
    FractionSample where;
    double sum0;
    std::vector<int32_t> times;
  };
  const Case cases[] = {
      // The end, not the clock's time, bounds the sum.
      {250, FractionSample::kAtZeroBeforeStart, 2 * 65536.0 + 100 + 0.5 * (65536 + 200), {0, 100, 200}},
      {250, FractionSample::kAtWholeStep, 2 * 65536.0 + 100 + 0.5 * (65536 + 200), {0, 100, 200}},
      // Before time 0: the sample at time 0, or at whole × step where asked.
      {-50, FractionSample::kAtZeroBeforeStart, 0.5 * 65536, {0}},
      {-50, FractionSample::kAtWholeStep, 0.5 * (65536 - 100), {-100}},
      {-250, FractionSample::kAtWholeStep, 0.5 * (65536 - 300), {-300}},
      {0, FractionSample::kAtWholeStep, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Reader reader;
    float sums[1] = {7};
    ASSERT_TRUE(IntegrateRawSlidersTo(StepClock{9999, 100, 3000}, c.end, c.where, sums, reader));
    EXPECT_NEAR(sums[0], c.sum0, 1e-3);
    EXPECT_EQ(reader.times, c.times);
  }
}

}  // namespace
