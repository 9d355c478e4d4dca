// Critical regions: a recursive timed mutex that knows its holder, so an exit by another task
// is refused instead of corrupting the lock.
#include <condition_variable>

#include "compat/MPRegistry.h"

namespace krv_mp {
namespace {

// The mutex guards every other field; holder is null exactly when depth is 0.
struct RegionState {
  std::mutex mutex;
  std::condition_variable wakeup;  // the region was freed or deleted
  MPTaskID holder = nullptr;
  unsigned long depth = 0;
  bool deleted = false;

  void MarkDeleted() { deleted = true; }
};

using RegionRegistry = Registry<RegionState>;

}  // namespace
}  // namespace krv_mp

using krv_mp::RegionRegistry;

OSStatus MPCreateCriticalRegion(MPCriticalRegionID* region) {
  return RegionRegistry::Instance().Create(MPResource::kCriticalRegion, region);
}

OSStatus MPDeleteCriticalRegion(MPCriticalRegionID region) {
  return RegionRegistry::Instance().Delete(region);
}

OSStatus MPEnterCriticalRegion(MPCriticalRegionID region, Duration timeout) {
  // This reference keeps the state alive if the region is deleted during the wait.
  const auto state = RegionRegistry::Instance().Find(region);
  if (!state) return kMPInvalidIDErr;
  const MPTaskID self = MPCurrentTaskID();
  std::unique_lock lock(state->mutex);
  // Re-entry must come before the wait, or a holder would wait for itself.
  if (state->holder == self) {
    ++state->depth;
    return 0;
  }
  const auto available = [&] { return state->deleted || state->holder == nullptr; };
  if (const auto deadline = krv_mp::DeadlineFor(timeout)) {
    // The predicate is tested before sleeping, so a zero timeout still enters a free region.
    if (!state->wakeup.wait_until(lock, *deadline, available)) return kMPTimeoutErr;
  } else {
    state->wakeup.wait(lock, available);
  }
  // The wait ends for deletion as well as for release, so deletion is ruled out before taking
  // ownership.
  if (state->deleted) return kMPDeletedErr;
  state->holder = self;
  state->depth = 1;
  return 0;
}

OSStatus MPExitCriticalRegion(MPCriticalRegionID region) {
  const auto state = RegionRegistry::Instance().Find(region);
  if (!state) return kMPInvalidIDErr;
  {
    std::lock_guard guard(state->mutex);
    if (state->holder != MPCurrentTaskID()) return kMPNotOwnerErr;
    // Two entries need two exits: the first leaves depth 1 and the region stays held.
    if (--state->depth > 0) return 0;
    state->holder = nullptr;
  }
  // One wake-up is enough, as only one waiter can take the region.
  state->wakeup.notify_one();
  return 0;
}
