#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "pixelops/floatmap/Float32Map.h"

// Shared fixtures of the float-map renderer tests: patterned maps, a sentinel for values an
// operation must leave alone, and a whole-map comparison against a per-element reference.
namespace FloatMapTest {

// Marks values no operation wrote.
constexpr float kUntouched = -777.0f;

// An irregular pattern, so that a tap read from the wrong place shows.
inline void FillPattern(Float32Map& map, int seed) {
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x)
      map.At(y, x) = float((x * 37 + y * 101 + seed * 13 + (x * y) % 7) % 97) / 16.0f - 2.5f;
}

// The expected value at (y, x), or nothing where the map must keep its sentinel.
using Reference = std::function<std::optional<double>(int y, int x)>;

inline void ExpectMatches(const Float32Map& map, const Reference& expected, const std::string& label,
                          double tolerance = 1e-5) {
  int failures = 0;
  for (int y = 0; y < map.Rows() && failures < 8; ++y)
    for (int x = 0; x < map.Columns() && failures < 8; ++x) {
      const std::optional<double> e = expected(y, x);
      const double want = e ? *e : double(kUntouched);
      const double got = map.At(y, x);
      if (std::fabs(got - want) > tolerance * std::max(1.0, std::fabs(want))) {
        ADD_FAILURE() << label << ": at row " << y << " column " << x << " got " << got << ", want " << want
                      << (e ? "" : " (untouched)");
        ++failures;
      }
    }
}

inline int Clamped(long long i, int lo, int hi) { return int(std::clamp<long long>(i, lo, hi)); }

}  // namespace FloatMapTest
