#pragma once

#include "sync/XSyncObj.h"

namespace KRV6_AE {

// Takes a lock for a scope, waiting at most the given milliseconds; `locked` says whether it
// did, and only a lock it took is released.
class KRV_SYNC_EXPORT StLock {
 public:
  StLock(XSyncObj& object, int milliseconds);
  ~StLock();
  StLock(const StLock&) = delete;
  StLock& operator=(const StLock&) = delete;

  bool locked = false;

 private:
  XSyncObj* mObject;
};

}  // namespace KRV6_AE
