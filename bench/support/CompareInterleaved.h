#pragma once

#include <algorithm>
#include <string>
#include <type_traits>

#include "support/Ratio.h"

namespace krvbench {

// Best times of the two, measured in alternation so that a change of load on the machine
// (other programs share its cores) reaches both alike.
// When `ours` returns a double, that is its own time in milliseconds (a filter's Render timed
// inside the host call, say), taken instead of the call's.
template <class Ours, class Reference>
void CompareInterleaved(const std::string& name, Ours ours, Reference reference, int rounds = 15) {
  ours();
  reference();
  double bestOurs = 1e300, bestRef = 1e300;
  for (int i = 0; i < rounds; ++i) {
    if constexpr (std::is_same_v<std::invoke_result_t<Ours&>, double>)
      bestOurs = std::min(bestOurs, ours());
    else
      bestOurs = std::min(bestOurs, BestMilliseconds([](void* c) { (*static_cast<Ours*>(c))(); }, &ours, 1));
    bestRef = std::min(bestRef, BestMilliseconds([](void* c) { (*static_cast<Reference*>(c))(); }, &reference, 1));
  }
  PrintRatio(name, bestOurs, bestRef);
}

}  // namespace krvbench
