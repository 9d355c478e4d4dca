/*
 * Finds the shortest wall time over repeated calls of a function and prints two such times as one
 * ratio line.
 */
#include "support/Ratio.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace krvbench {

double BestMilliseconds(void (*fn)(void*), void* context, int rounds) {
  // Any measured time beats infinity; with `rounds` at 0 or below, infinity itself is returned.
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    fn(context);
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() < best) best = elapsed.count();
  }
  return best;
}

void PrintRatio(const std::string& name, double oursMs, double refMs) {
  std::printf("ratio %s ours_ms=%.3f ref_ms=%.3f ratio=%.3f\n", name.c_str(), oursMs, refMs,
              oursMs / refMs);
  std::fflush(stdout);
}

}  // namespace krvbench
