/*
 * Keeps one process-wide function pointer that threads may set and read concurrently.
 */
#include "resample/area/TransparencySurvey.h"

#include <atomic>

namespace {
std::atomic<TransparentPercentageFunction> gTransparentPercentage{nullptr};
}

void SetTransparentPercentageFunction(TransparentPercentageFunction function) {
  gTransparentPercentage.store(function, std::memory_order_release);
}

TransparentPercentageFunction GetTransparentPercentageFunction() {
  // Null until one is set; acquire pairs with the setter's release, making writes before that
  // store visible here.
  return gTransparentPercentage.load(std::memory_order_acquire);
}
