#include "sync/XSyncThread.h"

#include <cxxabi.h>

#include <cstdint>

namespace KRV6_AE {

void* XSyncThreadTask(void* object) {
  auto* thread = static_cast<XSyncThread*>(object);
  { std::lock_guard latch(thread->mStartMutex); }
  const bool result = thread->InternalProcess();
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(result));
}

XSyncThread::~XSyncThread() {
  if (IsThread()) {
    // Destroyed from its own Process: nobody can join it any more.
    std::lock_guard guard(mStartMutex);
    if (mHasUnjoined) pthread_detach(mUnjoined);
    mHasUnjoined = false;
    return;
  }
  JoinThread();
}

void XSyncThread::StartThread() {
  std::lock_guard guard(mStartMutex);
  if (IsRunning()) return;
  if (mHasUnjoined) {
    // That thread has cleared its handle and is returning; the join is brief.
    pthread_join(mUnjoined, nullptr);
    mHasUnjoined = false;
  }
  pthread_t handle{};
  if (pthread_create(&handle, nullptr, &XSyncThreadTask, this) != 0) return;
  mUnjoined = handle;
  mHasUnjoined = true;
  mThread.store(handle);
}

// The forced unwind of a thread exit carries no object, which the undefined-behaviour
// sanitizer takes for a null reference in the handler.
__attribute__((no_sanitize_undefined)) bool XSyncThread::InternalProcess() {
  bool result = false;
  const auto clearOwnHandle = [this] {
    pthread_t self = pthread_self();
    mThread.compare_exchange_strong(self, pthread_t{});
  };
  try {
    result = Process();
  } catch (abi::__forced_unwind&) {
    // Thread exit or cancellation must go on unwinding.
    clearOwnHandle();
    throw;
  } catch (...) {
    result = false;
  }
  clearOwnHandle();
  return result;
}

bool XSyncThread::JoinThread() {
  pthread_t handle{};
  {
    std::lock_guard guard(mStartMutex);
    if (!mHasUnjoined || pthread_equal(mUnjoined, pthread_self())) return false;
    handle = mUnjoined;
    mHasUnjoined = false;
  }
  void* result = nullptr;
  if (pthread_join(handle, &result) != 0) return false;
  return result != nullptr;
}

bool XSyncThread::IsThread() const {
  const pthread_t recorded = mThread.load();
  return recorded != pthread_t{} && pthread_equal(recorded, pthread_self());
}

void XSyncThread::SetThreadName(const char* /*name*/, int /*length*/) {}

}  // namespace KRV6_AE
