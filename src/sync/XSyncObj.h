#pragma once

#include <atomic>
#include <cstdint>

#include "sync/SyncExport.h"

namespace KRV6_AE {

// Base of the synchronisation objects: a lock flag with timed locking. The base takes the
// flag itself; subclasses lock something stronger and keep the flag as "held".
class KRV_SYNC_EXPORT XSyncObj {
 public:
  // The wait that never gives up, in milliseconds.
  static constexpr int kWaitForever = 0x7FFFFFFF;

  XSyncObj() = default;
  virtual ~XSyncObj();
  XSyncObj(const XSyncObj&) = delete;
  XSyncObj& operator=(const XSyncObj&) = delete;

  // Waits forever when asked to, else tries once.
  virtual bool Lock(bool wait);
  // A wait of 0 or less tries once; kWaitForever waits until the lock is taken; any other
  // wait gives up after that many milliseconds.
  virtual bool LockWaitMilliSec(int milliseconds);
  virtual void Unlock();

  bool IsLocked() const { return mLockFlag.load() != 0; }

 protected:
  // One atomic test-and-set; true when this call took the flag.
  bool TryTakeFlag() { return mLockFlag.exchange(1) == 0; }

  std::atomic<std::uint8_t> mLockFlag{0};
};

}  // namespace KRV6_AE
