#include "filters/distort/ripplepulse/PulseHistory.h"

#include <cmath>

namespace ripplepulse {

namespace {
// Sample times are held within this many units of 0 so that a grid time and the one after it
// stay inside 32 bits whatever the span and the grid.
constexpr double kTimeLimit = 1.0e9;
}  // namespace

int32_t QuarterStep(long localTimeStep) {
  const double quarter = std::trunc(static_cast<double>(localTimeStep) * 0.25);
  if (!(quarter >= 1.0)) return 1;
  return quarter > kTimeLimit ? static_cast<int32_t>(kTimeLimit) : static_cast<int32_t>(quarter);
}

PulseTable SampleHistory(const HistoryClock& clock, double scale, const std::function<double(int32_t)>& pulseAt) {
  PulseTable table{};
  const int32_t q = clock.quarter < 1 ? 1 : clock.quarter;
  const double qd = q;
  for (int i = 0; i < kTableEntries; ++i) {
    double ti = static_cast<double>(clock.now) - static_cast<double>(i) * clock.entryStep;
    // A span that is not a number reads the current time only.
    if (std::isnan(ti)) ti = clock.now;
    if (ti > kTimeLimit) ti = kTimeLimit;
    if (ti < -kTimeLimit) ti = -kTimeLimit;
    const double n = std::floor(ti / qd);
    const int32_t t0 = static_cast<int32_t>(std::trunc(n * qd));
    const double f = (ti - static_cast<double>(t0)) / qd;
    const double a0 = pulseAt(t0);
    const double a1 = pulseAt(t0 + q);
    table[size_t(i)] = static_cast<float>((f * a1 + (1.0 - f) * a0) * scale);
  }
  return table;
}

void DifferenceHistory(PulseTable& table) {
  for (int j = 0; j <= kTableEntries - 3; ++j) table[size_t(j)] = table[size_t(j)] - table[size_t(j) + 1];
}

void SmoothHistory(PulseTable& table) {
  for (int pass = 0; pass < 2; ++pass)
    for (int m = 1; m <= kTableEntries - 3; ++m)
      table[size_t(m)] = static_cast<float>(
          (static_cast<double>(table[size_t(m) - 1]) + static_cast<double>(table[size_t(m)]) +
           static_cast<double>(table[size_t(m) + 1])) *
          0.333333333);
}

}  // namespace ripplepulse
