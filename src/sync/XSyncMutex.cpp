#include "sync/XSyncMutex.h"

namespace KRV6_AE {

XSyncMutex::XSyncMutex() {
  if (MPCreateCriticalRegion(&mRegion) != 0) mRegion = nullptr;
}

XSyncMutex::~XSyncMutex() {
  if (mRegion != nullptr) MPDeleteCriticalRegion(mRegion);
  mRegion = nullptr;
}

bool XSyncMutex::LockWaitMilliSec(int milliseconds) {
  if (mRegion == nullptr) return false;
  // Negative waits try once, as for every lock; the region would read them as microseconds.
  const Duration wait = milliseconds < 0 ? kDurationImmediate : milliseconds;
  if (MPEnterCriticalRegion(mRegion, wait) != 0) return false;
  if (mDepth++ == 0) {
    mHolder.store(MPCurrentTaskID());
    mLockFlag.store(1);
  }
  return true;
}

void XSyncMutex::Unlock() {
  if (mRegion == nullptr || mHolder.load() != MPCurrentTaskID()) return;
  if (--mDepth == 0) {
    mHolder.store(nullptr);
    mLockFlag.store(0);
  }
  MPExitCriticalRegion(mRegion);
}

}  // namespace KRV6_AE
