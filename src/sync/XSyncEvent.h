#pragma once

#include <pthread.h>

#include <cstdint>

#include "sync/XSyncObj.h"

namespace KRV6_AE {

// A manual-reset event: once set it stays set, for every waiter, until ResetEvent.
class KRV_SYNC_EXPORT XSyncEvent : public XSyncObj {
 public:
  // Every event is manual-reset and starts unset; the argument is kept for callers that
  // state it and does not change the behaviour.
  explicit XSyncEvent(bool manualReset = true);
  ~XSyncEvent() override;

  // Sets the event and wakes every waiter.
  void SetEvent();
  void ResetEvent();
  // Waits until the event is set or the milliseconds have passed, and answers whether it is
  // set; never clears it. A wait of 0 or less answers at once.
  bool WaitForEvent(int milliseconds);

 private:
  pthread_cond_t mCondition;
  pthread_mutex_t mMutex;
  std::uint8_t mSignalled = 0;  // read and written only under mMutex
};

}  // namespace KRV6_AE
