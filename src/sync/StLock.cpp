/*
 * Makes one timed attempt; callers must check locked before relying on it.
 */
#include "sync/StLock.h"

namespace KRV6_AE {

StLock::StLock(XSyncObj& object, int milliseconds) : mObject(&object) {
  locked = mObject->LockWaitMilliSec(milliseconds);
}

StLock::~StLock() {
  if (locked) mObject->Unlock();
}

}  // namespace KRV6_AE
