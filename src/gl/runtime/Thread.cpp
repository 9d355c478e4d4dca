/*
 * Hands one request at a time from a calling thread to the worker and brings the answer back.
 * Execute fills the request members, sets mRequest and waits for mDone; Process takes the request,
 * selects the hidden context and lets ThreadExecute run it. Finalize uses the same mutex and mDone
 * to wait for the end of the loop after setting mQuit.
 */
#include "gl/runtime/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "gl/runtime/GLContext.h"
#include "gl/state/State.h"
#include "sync/StLock.h"

namespace OGL_KRV6_AE {

namespace {
constexpr int kForever = 2147483647;
constexpr int kSlice = 4;

// A per-thread copy, since the next caller's request overwrites the members as soon as the mutex
// is free.
thread_local Thread::Collected tCollected;
}  // namespace

const Thread::Collected& Thread::LastCollected() { return tCollected; }

Thread::~Thread() {
  Finalize();
  JoinThread();
}

bool Thread::Execute(Function function, void* data) {
  // Posting from the worker would wait for itself. This path leaves LastCollected alone, and an
  // exception passes on to the enclosing ThreadExecute.
  if (IsThread()) {
    mResult = function != nullptr && function(data);
    return mResult;
  }
  KRV6_AE::StLock lock(mMutex, kForever);
  if (!IsRunning()) {
    // A worker stopped by Finalize left its quit event set; the new one must not see it.
    mQuit.ResetEvent();
    StartThread();
  }
  mFunction = function;
  mData = data;
  mResult = false;
  mErrorMessage = kUnknownError;
  mDone.ResetEvent();
  mRequest.SetEvent();
  // Waiting in slices lets the caller notice a worker that ended without answering.
  while (!mDone.WaitForEvent(kSlice) && IsRunning()) {
  }
  mDone.ResetEvent();
  const bool result = mResult;
  tCollected.any = true;
  tCollected.succeeded = result;
  const std::size_t n = std::min(mErrorMessage.size(), sizeof tCollected.message - 1);
  std::memcpy(tCollected.message, mErrorMessage.data(), n);
  tCollected.message[n] = 0;
  // A request the worker never took is not left for the next worker.
  mFunction = nullptr;
  mData = nullptr;
  mRequest.ResetEvent();
  return result;
}

bool Thread::Process() {
  pthread_setname_np(pthread_self(), "krv-gl-worker");
  mThreadId.store(static_cast<long>(gettid()));
  for (;;) {
    if (mQuit.WaitForEvent(0)) break;
    if (!mRequest.WaitForEvent(kSlice)) continue;
    {
      PushOpenGLContext saved;
      if (RootContext::Select()) {
        ThreadExecute();
      } else {
        mResult = false;
        mErrorMessage = kContextFailure;
        mFunction = nullptr;
        mData = nullptr;
      }
      // Reset before mDone is set: done later, it could erase the request of the next caller.
      mRequest.ResetEvent();
      mDone.SetEvent();
    }
  }
  mThreadId.store(0);
  mDone.SetEvent();
  return false;
}

void Thread::ThreadExecute() {
  mResult = false;
  mErrorMessage = kUnknownError;
  if (mFunction == nullptr) {
    mErrorMessage = kMissingFunction;
    mData = nullptr;
    return;
  }
  // A function that needs no data must still be posted with a non-null pointer.
  if (mData == nullptr) {
    mErrorMessage = kMissingData;
    mFunction = nullptr;
    return;
  }
  State state(2);
  state.Retrieve();
  const Function function = mFunction;
  void* const data = mData;
  mFunction = nullptr;
  mData = nullptr;
  // An exception becomes a false result with its message, and state.Apply below still runs.
  try {
    mResult = function(data);
  } catch (const std::exception& e) {
    mErrorMessage = e.what();
    mResult = false;
  } catch (...) {
    mResult = false;
  }
  state.Apply();
}

void Thread::Finalize() {
  if (IsThread()) return;  // the worker cannot wait for its own end
  // A request in progress is answered first.
  KRV6_AE::StLock lock(mMutex, kForever);
  if (!IsRunning()) {
    JoinThread();
    return;
  }
  // A leftover answer must not pass for the end of the loop.
  mDone.ResetEvent();
  mQuit.SetEvent();
  while (!mDone.WaitForEvent(kSlice) && IsRunning()) {
  }
  JoinThread();
  mDone.ResetEvent();
}

}  // namespace OGL_KRV6_AE
