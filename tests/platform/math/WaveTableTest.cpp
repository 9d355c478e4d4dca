#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/math/WaveTable.h"

namespace {

TEST(WaveTableTest, KnownEntries) {
  WaveTable table;
  MakeWavetable(&table, kWaveFormSine, 0);
  EXPECT_EQ(table.built, 1);
  EXPECT_EQ(table.entries[90], 65536);
  EXPECT_EQ(table.entries[270], -65536);
  EXPECT_EQ(table.entries[0], 0);
  EXPECT_EQ(table.entries[180], 0);
  EXPECT_EQ(table.entries[360], 0);
  EXPECT_EQ(table.entries[361], table.entries[1]);
  for (int i = 0; i < 362; ++i) {
    const double exact = std::sin((i % 360) * M_PI / 180.0) * 65536.0;
    // Truncation, plus the single-precision angle.
    EXPECT_LE(std::fabs(table.entries[i] - exact), 1.05) << i;
  }
}

TEST(WaveTableTest, SecondCallWithoutForceLeavesTheTable) {
  WaveTable table;
  MakeWavetable(&table, kWaveFormSine, 0);
  table.entries[10] = 777;
  MakeWavetable(&table, kWaveFormSine, 0);
  EXPECT_EQ(table.entries[10], 777);
  MakeWavetable(&table, kWaveFormSine, 1);
  EXPECT_NE(table.entries[10], 777);
}

// The interpolated read over its whole domain (a turn either way, sampled well below the
// 1/256-degree fraction it keeps), and reduced angles far outside it, against libm.
TEST(WaveTableTest, InterpolatedSineErrorIsPinned) {
  WaveTable table;
  MakeWavetable(&table, kWaveFormSine, 0);
  double worst = 0;
  for (int k = 0; k < 360 * 16384; ++k) {
    const float degrees = k / 16384.0f;
    worst = std::max(worst, std::fabs(WaveTableSine(table, degrees) - std::sin(degrees * M_PI / 180.0)));
    worst = std::max(worst, std::fabs(WaveTableSine(table, -degrees) + std::sin(degrees * M_PI / 180.0)));
  }
  std::printf("max error of the interpolated sine table: %.3g\n", worst);
  // Measured 1.06e-4: 1-degree chords, the fraction cut to 1/256 degree and 16.16 truncation.
  EXPECT_LT(worst, 1.1e-4);
  EXPECT_NEAR(WaveTableCosine(table, 0.0f), 1.0f, 1e-4);
  EXPECT_NEAR(WaveTableSine(table, 40000.0f), std::sin(std::fmod(40000.0, 360.0) * M_PI / 180.0), 1e-4);
  EXPECT_NEAR(WaveTableSine(table, -40000.0f), std::sin(-40000.0 * M_PI / 180.0), 1e-3);
  EXPECT_EQ(WaveTableSine(table, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_TRUE(std::isfinite(WaveTableSine(table, std::numeric_limits<float>::infinity())));
}

}  // namespace
