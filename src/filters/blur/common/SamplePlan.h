// The multi-pass sample plan of the directional, zoom and spiral blurs: a wanted tap count
// becomes a short cascade of 3-, 4- and 5-tap passes whose taps multiply, so hundreds of evenly
// spaced taps cost only the sum of the passes' tap counts per pixel.
#pragma once

#include <array>
#include <cstdint>

#include "image/PixWorld.h"

namespace blurfamily {

// The tap counts of the pass kinds, in the order the passes run.
inline constexpr std::array<int, 4> kPassKinds = {3, 4, 5, 2};

struct SamplePlan {
  int32_t reduced = 0;  // the wanted count after the reduction of large counts
  int reductions = 0;   // quarterings, each one more 4-tap pass
  std::array<int, 4> passes{};  // per kind of kPassKinds

  int PassTotal() const { return passes[0] + passes[1] + passes[2] + passes[3]; }
  // The product of the passes' tap counts (the evenly spaced taps of the whole cascade).
  double Taps() const;
};

// Every plan has at least one pass: counts of 3 or less, negative ones included, give one 3-tap
// pass.
SamplePlan PlanSamplePasses(int32_t wanted);

// A wanted count from its float quotient: truncated toward zero and saturated at the 32-bit
// range, NaN giving 0. A zoom whose tap ratio rounds to exactly 1 asks for infinitely many taps.
int32_t SaturatingCount(double quotient);

// The gain of each of `passes` passes so that together they multiply by `overall`; 0 for an
// overall gain of 0 or below (the limit as the gain falls to 0), NaN or infinite: an infinite
// gain has no finite stand-in that later passes and bright pixels could not overflow again.
float PerPassGain(float overall, int passes);

// Runs the plan's passes in kind order, ping-ponging between `source` (which the passes
// overwrite) and `dest`. Each pass gets the image it reads, the image it writes, its tap count
// and its steps: the extents divided by the tap count on the first pass, then the previous steps
// divided by each pass's tap count. An even pass count ends in `source`, which is then copied
// into `dest`; returns whether that copy was made.
template <size_t kExtents, typename OnePass>
bool RunSamplePlan(const SamplePlan& plan, std::array<float, kExtents> steps, const PixWorld& source,
                   const PixWorld& dest, OnePass&& onePass) {
  const PixWorld* read = &source;
  const PixWorld* write = &dest;
  int run = 0;
  for (size_t kind = 0; kind < kPassKinds.size(); ++kind) {
    const int n = kPassKinds[kind];
    for (int i = 0; i < plan.passes[kind]; ++i) {
      for (float& step : steps) step /= float(n);
      onePass(*read, *write, n, steps);
      ++run;
      const PixWorld* swap = read;
      read = write;
      write = swap;
    }
  }
  if (run % 2 != 0) return false;
  dest.Duplicate(source);
  return true;
}

}  // namespace blurfamily
