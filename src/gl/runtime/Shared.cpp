/*
 * Runs posted calls on a single GL worker and reports their outcome to the posting thread. A
 * RequestScope takes the request lock, ThreadQueue has the worker run ThreadTask, which calls
 * ThreadRender, and the end of the scope empties the memory pool before unlocking.
 */
#include "gl/runtime/Shared.h"

#include <mutex>

#include "gl/runtime/MemoryPool.h"
#include "gl/runtime/Resource.h"

namespace OGL_KRV6_AE {

namespace {
// The single worker, null until the first posted call.
Thread* sThread = nullptr;
std::mutex sThreadMutex;  // guards making and deleting sThread
constexpr int kForever = 2147483647;
}  // namespace

Shared::~Shared() = default;

Thread& Shared::Worker() {
  std::lock_guard<std::mutex> lock(sThreadMutex);
  if (sThread == nullptr) sThread = new Thread();
  return *sThread;
}

Thread* Shared::ExistingWorker() {
  std::lock_guard<std::mutex> lock(sThreadMutex);
  return sThread;
}

long Shared::WorkerThreadId() {
  std::lock_guard<std::mutex> lock(sThreadMutex);
  return sThread == nullptr ? 0 : sThread->WorkerThreadId();
}

void Shared::DeleteWorker() {
  Thread* worker = nullptr;
  {
    std::lock_guard<std::mutex> lock(sThreadMutex);
    // The worker cannot delete itself, so a call from it returns with nothing changed.
    if (sThread == nullptr || sThread->IsThread()) return;
    worker = sThread;
    sThread = nullptr;
  }
  // Runs outside sThreadMutex, because a request still running on the worker may call IsThread,
  // which takes the same mutex.
  worker->Finalize();
  delete worker;
}

bool Shared::ThreadQueue() { return Worker().Execute(&Shared::ThreadTask, this); }

bool Shared::ThreadTask(void* call) {
  if (call != nullptr) static_cast<Shared*>(call)->ThreadRender();
  return true;
}

bool Shared::IsThread() {
  Thread* worker = ExistingWorker();
  return worker != nullptr && worker->IsThread();
}

const char* Shared::ErrorMessage() {
  Thread* worker = ExistingWorker();
  if (worker != nullptr && worker->IsThread()) return worker->ErrorMessage();
  // Read from Thread and not from the worker object, so the last outcome can still be asked for
  // after DeleteWorker.
  const Thread::Collected& collected = Thread::LastCollected();
  if (!collected.any) return "Unknown";
  return collected.message;
}

bool Shared::LastRequestSucceeded() {
  const Thread::Collected& collected = Thread::LastCollected();
  return collected.any && collected.succeeded;
}

namespace threadcall {

// mLocked is initialized through mWorker, so mWorker must stay declared first in the class.
RequestScope::RequestScope() : mWorker(Shared::Worker()), mLocked(mWorker.RequestMutex().LockWaitMilliSec(kForever)) {}

RequestScope::~RequestScope() {
  // Pool blocks live no longer than one posted call.
  MemoryPool::Empty();
  Resource::DumpAll();
  // A wait that failed left the lock with someone else, so it must not be released here.
  if (mLocked) mWorker.RequestMutex().Unlock();
}

}  // namespace threadcall

}  // namespace OGL_KRV6_AE
