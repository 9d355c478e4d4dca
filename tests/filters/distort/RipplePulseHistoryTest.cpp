// Ripple Pulse's pulse history: the grid of quarter frames (at least one unit wide), the
// lookups (kept inside the table), the sampling, differences and smoothing against their
// reference, and the history read from the host at past times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DistortReference.h"
#include "RipplePulseReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/ripplepulse/PulseHistory.h"
#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "filters/distort/ripplepulse/RipplePulseRenderer.h"
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"

namespace {

using namespace RipplePulseFilterNS;
using ripplepulse::kTableEntries;
using ripplepulse::PulseTable;

[[maybe_unused]] const size_t kLinked = sParamArray().size();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A host time step below 4 units would make the grid 0 wide, and the sampling divide by it.
TEST(RipplePulseHistory, TheGridIsAQuarterOfTheStepAndAtLeastOneUnit) {
  const struct {
    long step;
    int32_t quarter;
  } cases[] = {{100, 25}, {101, 25}, {8, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {-100, 1}};
  for (const auto& c : cases) EXPECT_EQ(ripplepulse::QuarterStep(c.step), c.quarter) << c.step;
}

// The lookup one pixel farther out passes position 107 on small layers: it reads the last
// entry there, and never the floats after the table.
TEST(RipplePulseHistory, LookupsPastTheLastEntryStayInsideTheTable) {
  float buffer[kTableEntries + 2];
  for (int i = 0; i < kTableEntries; ++i) buffer[i] = float(i) * 0.5f;
  buffer[kTableEntries] = buffer[kTableEntries + 1] = kNaN;
  const std::span<const float, kTableEntries> table(buffer, kTableEntries);
  EXPECT_FLOAT_EQ(ripplepulse::TableValue(table, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ripplepulse::TableValue(table, 50.25f), 25.125f);
  EXPECT_FLOAT_EQ(ripplepulse::TableValue(table, 106.5f), 53.25f);
  for (float p : {107.0f, 107.5f, 107.99f, 108.0f, 143.0f, 1e30f, INFINITY})
    EXPECT_FLOAT_EQ(ripplepulse::TableValue(table, p), 53.5f) << p;
  EXPECT_FLOAT_EQ(ripplepulse::TableValue(table, kNaN), 0.0f);
}

// Every entry reads two grid times, the one at or below it and the next; the sampled,
// differenced and smoothed table follows the reference.
TEST(RipplePulseHistory, SamplingDifferencesAndSmoothingFollowTheReference) {
  const auto pulse = [](double t) { return std::sin(t / 70.0) + 0.001 * t; };
  const struct {
    int32_t now, quarter;
    double step, scale;
  } cases[] = {{4800, 25, 24.0, 5.0}, {37, 25, 24.0, 1.0}, {-130, 7, 13.5, -2.0}, {1000, 1, 0.0, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "now " << c.now << " grid " << c.quarter << " step " << c.step);
    std::vector<int32_t> times;
    PulseTable table = ripplepulse::SampleHistory({c.now, c.quarter, c.step}, c.scale, [&](int32_t t) {
      times.push_back(t);
      return pulse(t);
    });
    ASSERT_EQ(times.size(), size_t(2 * kTableEntries));
    for (size_t i = 0; i < times.size(); i += 2) {
      EXPECT_EQ(times[i] % c.quarter, 0);
      EXPECT_EQ(times[i + 1], times[i] + c.quarter);
    }
    const ripplepulsetest::Clock clock{double(c.now), double(c.quarter), c.step};
    const std::vector<double> sampled = ripplepulsetest::SampledHistory(clock, c.scale, pulse);
    for (int i = 0; i < kTableEntries; ++i) EXPECT_NEAR(table[size_t(i)], sampled[size_t(i)], 1e-5 * std::fabs(c.scale)) << i;
    ripplepulse::DifferenceHistory(table);
    ripplepulse::SmoothHistory(table);
    const std::vector<double> smoothed = ripplepulsetest::Smoothed(ripplepulsetest::Differenced(sampled));
    for (int i = 0; i < kTableEntries; ++i) EXPECT_NEAR(table[size_t(i)], smoothed[size_t(i)], 1e-5 * std::fabs(c.scale)) << i;
  }
}

class RipplePulseHostHistory : public filtertest::FilterHostTest {
 protected:
  static constexpr int32_t kT0 = 2400;  // the pulse rises from 0 to 1 over the frame from here

  void Key(filtertest::HostedFilter& hosted) {
    hosted.effect.Params().SetFixed(hosted.IndexOf(kPulseID), 0.0, kT0);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kPulseID), 1.0, kT0 + 100);
  }
};

// The pulse keyed from 0 to 1 over one frame (24 frames a second, 2400 units: a grid of 25
// units, 24 between entries, "Time Span" 1 s): half a second later its differences cover
// entries 45 to 49, a second later 95 to 99; the host counted two check-outs per entry and
// as many check-ins.
TEST_F(RipplePulseHostHistory, TheRingIsWhereThePulseWasOneSpanAgo) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Key(hosted);
  const struct {
    int32_t after;
    int first, last;
  } cases[] = {{1200, 45, 49}, {2400, 95, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    hosted.dispatcher.SetTime(kT0 + c.after);
    PulseTable table{};
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      KRVFilterShell& reader = dynamic_cast<KRVFilterShell&>(shell);
      PF_InData in = *shell.GetInData();
      const ripplepulse::HistoryClock clock{in.current_time, ripplepulse::QuarterStep(shell.GetLocalTimeStep(true)),
                                            double(in.time_scale) / 100.0};
      EXPECT_EQ(clock.quarter, 25);
      table = ripplepulse::SampleHistory(clock, 1.0, [&](int32_t t) {
        return reader.Get_Fix_Slider(&in, int(kPulseID), t, clock.quarter, int(in.time_scale));
      });
    });
    const testhost::CommandRecord call = hosted.host.Log().Commands().back();
    EXPECT_EQ(call.mCounts.mCheckouts, 2 * kTableEntries);
    EXPECT_EQ(call.mCounts.mCheckins, 2 * kTableEntries);
    ripplepulse::DifferenceHistory(table);
    for (int i = 0; i < kTableEntries; ++i)
      EXPECT_EQ(table[size_t(i)] != 0.0f, i >= c.first && i <= c.last) << "entry " << i << ": " << table[size_t(i)];
  }
  hosted.Finish();
}

// The renderer's own table, read from the host as the filter renders, in both modes: the
// reference's within 1e-5 of the scale.
TEST_F(RipplePulseHostHistory, TheRenderersTableIsTheReferences) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Key(hosted);
  hosted.dispatcher.SetTime(kT0 + 1200);
  const PixWorld source = distorttest::SmoothOpaque(64, 48);
  for (bool bump : {false, true}) {
    SCOPED_TRACE(bump ? "bump map" : "displacement");
    distorttest::TapHost tap;
    KeyFrame key(&tap);
    distorttest::SetFloat(key, kTimeSpanID, 1.0f);
    distorttest::SetFloat(key, kAmplitudeID, 1.0f);
    distorttest::SetFloat(key, kCenterID, 0.5f);
    distorttest::SetFloat(key, kCenterID + 1, 0.5f);
    distorttest::SetInt(key, kRenderBumpMapID, bump ? 1 : 0);
    PulseTable table{};
    float inverseRadius = 0.0f;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      PixWorld dest(64, 48);
      RipplePulseRenderer renderer(&tap, key, source, dest, nullptr, &dynamic_cast<KRVFilterShell&>(shell), false);
      table = renderer.mPulseTable;
      inverseRadius = renderer.mInvMaxRadius;
    });
    EXPECT_FLOAT_EQ(inverseRadius, 1.0f / 40.0f);
    const double scale = bump ? 64.0 / 255.0 * double(kBuildWhiteLevel) : 40.0 * 0.125;
    const std::vector<double> sampled =
        ripplepulsetest::SampledHistory({kT0 + 1200.0, 25.0, 24.0}, scale, ripplepulsetest::KeyedPulse(kT0));
    const std::vector<double> want =
        bump ? sampled : ripplepulsetest::Smoothed(ripplepulsetest::Differenced(sampled));
    for (int i = 0; i < kTableEntries; ++i) EXPECT_NEAR(table[size_t(i)], want[size_t(i)], 1e-5 * scale) << i;
  }
  hosted.Finish();
}

}  // namespace
