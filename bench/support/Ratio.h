#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace krvbench {

// Runs `ours` and then `reference` a few times each and prints one line
//   ratio NAME ours_ms=T1 ref_ms=T2 ratio=R
// with the best time of each (R = T1 / T2), so scripts can read the comparison.
// NAME says what was timed with what and ends in _vs_<reference>.
template <typename Ours, typename Reference>
double CompareTimes(const std::string& name, Ours&& ours, Reference&& reference, int rounds = 7);

double BestMilliseconds(void (*fn)(void*), void* context, int rounds);
void PrintRatio(const std::string& name, double oursMs, double refMs);

template <typename Ours, typename Reference>
double CompareTimes(const std::string& name, Ours&& ours, Reference&& reference, int rounds) {
  auto call = [](void* c) { (*static_cast<std::remove_reference_t<Ours>*>(c))(); };
  auto callRef = [](void* c) { (*static_cast<std::remove_reference_t<Reference>*>(c))(); };
  ours();       // warm caches and lazily built tables
  reference();
  double oursMs = BestMilliseconds(call, &ours, rounds);
  double refMs = BestMilliseconds(callRef, &reference, rounds);
  PrintRatio(name, oursMs, refMs);
  return oursMs / refMs;
}

}  // namespace krvbench
