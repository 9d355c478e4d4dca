#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "sync/XSyncObj.h"

namespace KRV6_AE {

class XSyncThread;

// The start routine of every thread object: runs InternalProcess and returns its result.
KRV_SYNC_EXPORT void* XSyncThreadTask(void* thread);

// One POSIX thread running the virtual Process.
//
// Lifetime: a thread never outlives its object. A subclass calls JoinThread in its own
// destructor (after making Process return), because Process runs on the subclass's members
// and cannot be called once the subclass part is gone; the base destructor joins as well, so
// a thread that has ended is always released. An object must not be destroyed from inside
// its own Process.
class KRV_SYNC_EXPORT XSyncThread : public XSyncObj {
 public:
  XSyncThread() = default;
  ~XSyncThread() override;

  virtual bool Process() = 0;

  // Starts a thread unless one runs. The handle is recorded before the new thread can run
  // Process, so a Process that returns at once leaves no stale handle.
  void StartThread();
  // Calls Process on the calling thread (an exception gives false), then clears the handle
  // if the caller is the recorded thread.
  bool InternalProcess();
  // Waits for the last started thread to end and answers its result (false when there is
  // none, or when called from that thread).
  bool JoinThread();

  bool IsThread() const;
  bool IsRunning() const { return mThread.load() != pthread_t{}; }
  void SetThreadName(const char* name, int length);

 private:
  friend void* XSyncThreadTask(void* thread);

  // The running thread; cleared by that thread when Process returns.
  std::atomic<pthread_t> mThread{};
  // Held while a thread is created and recorded; the new thread passes it before Process.
  std::mutex mStartMutex;
  // The last created thread, until it is joined (guarded by mStartMutex).
  pthread_t mUnjoined{};
  bool mHasUnjoined = false;
};

}  // namespace KRV6_AE
