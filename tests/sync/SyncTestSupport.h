#pragma once
// A thread that takes a lock and keeps it until released, for tests of contention.

#include <thread>

#include "compat/MultiprocessingTestSupport.h"
#include "sync/XSyncObj.h"

namespace synctest {

class Holder {
 public:
  explicit Holder(KRV6_AE::XSyncObj& object)
      : mThread([this, &object] {
          mLocked = object.Lock(true);
          mHeld.Open();
          mRelease.Wait();
          if (mLocked) object.Unlock();
        }) {
    mHeld.Wait();
  }
  ~Holder() { Join(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool Locked() const { return mLocked; }
  // Lets the holder unlock and end; Join waits for that.
  void Release() { mRelease.Open(); }
  void Join() {
    Release();
    if (mThread.joinable()) mThread.join();
  }

 private:
  mptest::Gate mHeld;
  mptest::Gate mRelease;
  bool mLocked = false;
  std::thread mThread;
};

// Tries the lock once from another thread (releasing it again if taken).
inline bool TryLockElsewhere(KRV6_AE::XSyncObj& object) {
  bool locked = false;
  std::thread([&] {
    locked = object.Lock(false);
    if (locked) object.Unlock();
  }).join();
  return locked;
}

}  // namespace synctest
