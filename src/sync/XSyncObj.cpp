#include "sync/XSyncObj.h"

#include <chrono>
#include <thread>

namespace KRV6_AE {

XSyncObj::~XSyncObj() = default;

bool XSyncObj::Lock(bool wait) { return LockWaitMilliSec(wait ? kWaitForever : 0); }

bool XSyncObj::LockWaitMilliSec(int milliseconds) {
  if (TryTakeFlag()) return true;
  if (milliseconds <= 0) return false;
  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == kWaitForever;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // Yield for a short while, then back off to brief sleeps so a long wait costs no core.
  for (int attempt = 0;; ++attempt) {
    if (attempt < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (TryTakeFlag()) return true;
    if (!forever && Clock::now() >= deadline) return false;
  }
}

void XSyncObj::Unlock() { mLockFlag.store(0); }

}  // namespace KRV6_AE
