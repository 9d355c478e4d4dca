/*
 * Creates the mutex on first use and ties each hold to a ReactorLock's lifetime.
 */
#include "reactor/ReactorLock.h"

namespace GEN2 {

KRV6_AE::XSyncMutex& ReactorMutex() {
  static KRV6_AE::XSyncMutex sMutex;
  return sMutex;
}

ReactorLock::ReactorLock() {
  ReactorMutex().LockWaitMilliSec(KRV6_AE::XSyncObj::kWaitForever);
}

ReactorLock::~ReactorLock() { ReactorMutex().Unlock(); }

}  // namespace GEN2
