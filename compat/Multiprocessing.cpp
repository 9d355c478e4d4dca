// Identifiers, deadlines and the creation failures tests ask for.
#include <array>

#include "compat/MPRegistry.h"

namespace krv_mp {

std::uintptr_t NextID() {
  static std::atomic<std::uintptr_t> sLastID{0};
  // fetch_add returns the old value, so the first identifier is 1 and 0 stays free for null.
  // Relaxed order is enough for uniqueness.
  return sLastID.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

struct FailurePlan {
  int skip = 0;
  int count = 0;
};

std::mutex& FailureMutex() {
  static std::mutex sMutex;
  return sMutex;
}

std::array<FailurePlan, 3>& FailurePlans() {
  static std::array<FailurePlan, 3> sPlans;
  return sPlans;
}

}  // namespace

bool CreationMustFail(MPResource kind) {
  std::lock_guard guard(FailureMutex());
  FailurePlan& plan = FailurePlans()[static_cast<std::size_t>(kind)];
  // With skip 2 and count 1, two creations succeed, the third fails and later ones succeed. Skips
  // are used up only while failures remain.
  if (plan.count <= 0) return false;
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  --plan.count;
  return true;
}

std::optional<std::chrono::steady_clock::time_point> DeadlineFor(Duration timeout) {
  if (timeout == kDurationForever) return std::nullopt;
  const auto now = std::chrono::steady_clock::now();
  if (timeout >= 0) return now + std::chrono::milliseconds(timeout);
  // Widening comes before negation because the most negative Duration has no 32-bit opposite; -500
  // becomes 500 microseconds.
  return now + std::chrono::microseconds(-static_cast<std::int64_t>(timeout));
}

}  // namespace krv_mp

void MPFailCreationsForTesting(MPResource kind, int skip, int count) {
  std::lock_guard guard(krv_mp::FailureMutex());
  // Replaces any earlier plan for this kind; a count of 0 cancels it.
  krv_mp::FailurePlans()[static_cast<std::size_t>(kind)] = {skip, count};
}
