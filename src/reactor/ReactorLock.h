// The Beat Reactor's own lock. Its process-wide state (the transform object, the reactor
// cache) is reached from host calls that relaxed locking may run at once, so every entry from
// the shell or a filter holds this for its whole use of that state. It is re-entrant.
#pragma once

#include "sync/XSyncMutex.h"

namespace GEN2 {

KRV6_AE::XSyncMutex& ReactorMutex();

// Holds ReactorMutex for a scope, waiting as long as it takes.
class ReactorLock {
 public:
  ReactorLock();
  ~ReactorLock();
  ReactorLock(const ReactorLock&) = delete;
  ReactorLock& operator=(const ReactorLock&) = delete;
};

}  // namespace GEN2
