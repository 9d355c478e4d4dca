// The recent history of "Pulse (Must Animate)" as Ripple Pulse draws it: 108 entries, entry i
// the pulse i hundredths of the time span ago, sampled on a grid of quarter frames and read
// between the two grid times around it. Displacement mode draws how fast the pulse changed:
// the entries become differences, smoothed twice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace ripplepulse {

inline constexpr int kTableEntries = 108;
using PulseTable = std::array<float, kTableEntries>;

// Times in the host's time-scale units.
struct HistoryClock {
  int32_t now = 0;
  int32_t quarter = 1;    // the sampling grid, at least 1
  double entryStep = 0;   // the time between two entries
};

// A quarter of the local time step, truncated; at least 1, since the grid divides by it.
int32_t QuarterStep(long localTimeStep);

// Entry i: the pulse at now - i x entryStep, read on the grid (pulseAt(t) is the pulse at grid
// time t) and interpolated linearly, times scale. Two readings per entry, in entry order: the
// earlier grid time, then the later.
PulseTable SampleHistory(const HistoryClock& clock, double scale, const std::function<double(int32_t)>& pulseAt);

// Entry j minus entry j + 1, for all but the last two entries.
void DifferenceHistory(PulseTable& table);
// Twice a three-entry mean in place, from entry 1 to 105, each pass reading the entry before
// as already updated.
void SmoothHistory(PulseTable& table);

// The table at position p (0 at the centre, 100 at the farthest corner), linear between
// entries. Positions are held within 0 to 107 (a NaN reads entry 0), so both entries read lie
// inside the table; beyond 107 the last entry holds.
inline float TableValue(std::span<const float, kTableEntries> table, float p) {
  if (!(p > 0.0f)) p = 0.0f;
  if (p > float(kTableEntries - 1)) p = float(kTableEntries - 1);
  int i = static_cast<int>(p);
  if (i > kTableEntries - 2) i = kTableEntries - 2;
  const float fr = p - static_cast<float>(i);
  return fr * table[size_t(i) + 1] + (1.0f - fr) * table[size_t(i)];
}

}  // namespace ripplepulse
