#pragma once

#include <atomic>

#include "compat/Multiprocessing.h"
#include "sync/XSyncObj.h"

namespace KRV6_AE {

// A mutex over a critical region: re-entrant for the holding thread, with timed entry. If the
// region could not be created every lock attempt fails. Only the holder writes the lock flag,
// so a waiter that times out or an Unlock from another thread never disturbs the holder.
class KRV_SYNC_EXPORT XSyncMutex : public XSyncObj {
 public:
  XSyncMutex();
  // Deletes the region without unlocking it first.
  ~XSyncMutex() override;

  bool LockWaitMilliSec(int milliseconds) override;
  // Leaves one level of the holder's entries; does nothing for a thread not holding it.
  void Unlock() override;

  bool IsValid() const { return mRegion != nullptr; }

 private:
  MPCriticalRegionID mRegion = nullptr;
  // The holding task and its entry count, written only by the holder while it holds the
  // region; read by other threads only to learn that they are not the holder.
  std::atomic<MPTaskID> mHolder{nullptr};
  unsigned long mDepth = 0;
};

}  // namespace KRV6_AE
