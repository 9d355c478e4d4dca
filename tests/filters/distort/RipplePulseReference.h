// Ripple Pulse worked out in double precision from its description: the pulse history sampled
// on the quarter-frame grid, its differences smoothed twice, the farthest corner, and where a
// pixel takes its value from.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "DistortMappingReference.h"

namespace ripplepulsetest {

constexpr int kEntries = 108;

// The pulse checked out at a time of the host's units.
using Pulse = std::function<double(double time)>;

// A pulse keyed linearly from `from` at time t0 to `to` one frame (100 units) later, held
// before and after, as the test host interpolates two key frames.
inline Pulse KeyedPulse(double t0, double from = 0.0, double to = 1.0) {
  return [=](double t) { return from + (to - from) * std::clamp((t - t0) / 100.0, 0.0, 1.0); };
}

struct Clock {
  double now;
  double quarter;  // the grid
  double step;     // between entries
};

// The history before its differences: entry i the pulse at now - i step, linear between the
// grid times below and above it, times scale.
inline std::vector<double> SampledHistory(const Clock& c, double scale, const Pulse& pulse) {
  std::vector<double> table(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const double ti = c.now - i * c.step;
    const double below = std::floor(ti / c.quarter) * c.quarter;
    const double f = (ti - below) / c.quarter;
    table[size_t(i)] = (f * pulse(below + c.quarter) + (1.0 - f) * pulse(below)) * scale;
  }
  return table;
}

// Each entry but the last two minus the next one.
inline std::vector<double> Differenced(std::vector<double> table) {
  for (int j = 0; j + 2 < kEntries; ++j) table[size_t(j)] -= table[size_t(j) + 1];
  return table;
}

// Two passes of a three-entry mean over entries 1 to 105, in place.
inline std::vector<double> Smoothed(std::vector<double> table) {
  for (int pass = 0; pass < 2; ++pass)
    for (int m = 1; m + 2 < kEntries; ++m)
      table[size_t(m)] = (table[size_t(m) - 1] + table[size_t(m)] + table[size_t(m) + 1]) / 3.0;
  return table;
}

// The distance from the centre to the farthest corner of a w x h source, at least 1.
inline double FarthestCorner(double cx, double cy, double w, double h) {
  const double dx = std::max(cx, w - cx), dy = std::max(cy, h - cy);
  return std::max(1.0, std::hypot(dx, dy));
}

// The table at p percent of the way to the farthest corner, linear between entries; from 107
// on the last entry.
inline double ValueAt(const std::vector<double>& table, double p) {
  if (p >= kEntries - 1) return table.back();
  const double i = std::floor(p);
  return table[size_t(i)] + (p - i) * (table[size_t(i) + 1] - table[size_t(i)]);
}

// The displacement of pixel (x, y) of a square full-resolution layer, centre (cx, cy): where
// it samples and, at best quality, the box.
inline distorttest::Mapped Displaced(const std::vector<double>& table, double cx, double cy, double radius, long x,
                                     long y) {
  distorttest::Mapped m;
  const double dx = double(x) - cx, dy = double(y) - cy, r = std::hypot(dx, dy);
  if (r == 0.0) return m;
  const double d = ValueAt(table, r * 100.0 / radius);
  const double ux = dx / r, uy = dy / r;
  m.kind = distorttest::Mapped::kSample;
  m.exact = d == 0.0;  // the pixel's own position
  m.x = double(x) + d * ux;
  m.y = double(y) + d * uy;
  const double e = 0.7050018310546875 * std::clamp(ValueAt(table, (r + 1.0) * 100.0 / radius) - d, -64.0, 64.0);
  m.hw = (std::fabs(ux * e) + 1.0) * 0.5;
  m.hh = (std::fabs(uy * e) + 1.0) * 0.5;
  return m;
}

}  // namespace ripplepulsetest
